"""Datasets: a `@dataset` decorator for functions that return an evaluation
dataset, and their discovery by name, in the same way as tasks."""

from __future__ import annotations

import functools
from typing import Any, Callable

from ._discover import Found, Skipped, find, load_function


class DatasetInfo(Found):
    """A dataset found in a source file: `file`, `name` and `attribs`."""

    __slots__ = ()


def dataset(*args: Any, name: str | None = None, **attribs: Any) -> Any:
    """Mark a function that returns a dataset (a framework `Dataset` or a list of
    samples).  Used bare (`@dataset`) or with a name and attributes
    (`@dataset(name="qa", description="...")`)."""

    def wrap(fn: Callable[..., Any]) -> Callable[..., Any]:
        @functools.wraps(fn)
        def make(*a: Any, **kw: Any) -> Any:
            return fn(*a, **kw)

        make.__vesk_dataset__ = {"name": name or fn.__name__, **attribs}  # type: ignore[attr-defined]
        return make

    if len(args) == 1 and callable(args[0]) and name is None and not attribs:
        return wrap(args[0])
    if args:
        raise TypeError("dataset() takes only keyword arguments")
    return wrap


def list_datasets(paths: list[str]) -> list[DatasetInfo | Skipped]:
    """The datasets defined under the search paths, sorted by `{file}@{name}`,
    then the entries that discovery passed over (`Skipped`, with a `reason`)."""
    return [DatasetInfo(f.file, f.name, f.attribs, f.function) if isinstance(f, Found) else f
            for f in find(paths, "dataset")]


def load_dataset(name: str, paths: list[str]) -> Any:
    """The dataset registered as `name` under the search paths, made by calling
    its function; a list of samples is wrapped as a memory dataset."""
    for info in list_datasets(paths):
        if isinstance(info, DatasetInfo) and info.name == name:
            data = load_function(info.file, info.name, "dataset", "dataset")()
            if isinstance(data, (list, tuple)):
                from inspect_ai.dataset import MemoryDataset
                data = MemoryDataset(list(data), name=name)
            return data
    raise ValueError(f"Dataset named '{name}' not found.")
