"""Versions and locations of the installed packages."""

from __future__ import annotations

import importlib
import importlib.metadata
import os


def pkg_version(name: str) -> str:
    """The version of an importable package (its `__version__`, else its metadata)."""
    module = importlib.import_module(name)
    version = getattr(module, "__version__", None)
    if isinstance(version, str):
        return version
    return importlib.metadata.version(name)


def pkg_path(name: str) -> str:
    """The directory that an importable package is loaded from."""
    module = importlib.import_module(name)
    file = getattr(module, "__file__", None)
    if file:
        return os.path.dirname(os.path.abspath(file))
    return os.path.abspath(next(iter(module.__path__)))
