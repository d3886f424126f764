"""Running Python as the user nobody, who cannot read a folder of mode 700 that root owns (root
reads any folder, and the tests run as root), in a temporary folder that user may enter."""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import pytest

from conftest import SOURCE

NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
AS_NOBODY_ENV = {**os.environ, "PYTHONPATH": os.path.join(SOURCE, "python", "standin") + ":" + os.path.join(SOURCE, "python")}


@pytest.fixture
def open_tmp():
    """A temporary folder that the user nobody may enter (pytest's own are root's alone)."""
    d = tempfile.mkdtemp(prefix="vesk-nobody-")
    os.chmod(d, 0o755)
    yield Path(d)
    shutil.rmtree(d)


def as_nobody(code, *args, cwd=None):
    """The completed run of Python `code` with `args` as the user nobody, the companion
    importable; skips where that user cannot be taken or cannot import the companion."""
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        pytest.skip("needs root and setpriv to run as another user")
    probe = subprocess.run([*NOBODY, sys.executable, "-c", "import vesk_inspect.log"], env=AS_NOBODY_ENV,
                           capture_output=True, text=True, timeout=60)
    if probe.returncode != 0:
        pytest.skip("the user nobody cannot import the companion: " + probe.stderr[-300:])
    return subprocess.run([*NOBODY, sys.executable, "-c", code, *args], env=AS_NOBODY_ENV, cwd=cwd,
                          capture_output=True, text=True, timeout=60)
