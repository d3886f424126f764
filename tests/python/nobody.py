"""Running Python as the user nobody (see tests/other_user.py), in a temporary folder that user
may enter."""

import os
import subprocess
import sys

import pytest

from conftest import SOURCE
from other_user import NOBODY, can_take_nobody, open_tmp  # noqa: F401 (a fixture)

AS_NOBODY_ENV = {**os.environ, "PYTHONPATH": os.path.join(SOURCE, "python", "standin") + ":" + os.path.join(SOURCE, "python")}


def as_nobody(code, *args, cwd=None):
    """The completed run of Python `code` with `args` as the user nobody, the companion
    importable; skips where that user cannot be taken or cannot import the companion."""
    if not can_take_nobody():
        pytest.skip("needs root and setpriv to run as another user")
    probe = subprocess.run([*NOBODY, sys.executable, "-c", "import vesk_inspect.log"], env=AS_NOBODY_ENV,
                           capture_output=True, text=True, timeout=60)
    if probe.returncode != 0:
        pytest.skip("the user nobody cannot import the companion: " + probe.stderr[-300:])
    return subprocess.run([*NOBODY, sys.executable, "-c", code, *args], env=AS_NOBODY_ENV, cwd=cwd,
                          capture_output=True, text=True, timeout=60)
