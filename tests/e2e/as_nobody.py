"""Running vesk as the user nobody, who cannot read a folder of mode 700 that root owns (root
reads any folder, and the tests run as root), in a temporary folder that user may enter."""

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

from conftest import SOURCE, VESK, run_vesk

NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


@pytest.fixture
def open_tmp():
    """A temporary folder that the user nobody may enter (pytest's own are root's alone)."""
    d = tempfile.mkdtemp(prefix="vesk-nobody-")
    os.chmod(d, 0o755)
    yield Path(d)
    shutil.rmtree(d)


def run_as_nobody(args, cwd, **variables):
    """`run_vesk` as the user nobody, HOME being `cwd`; skips where that user cannot be taken
    or cannot run vesk and read the companion package."""
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        pytest.skip("needs root and setpriv to run as another user")
    probe = subprocess.run([*NOBODY, "sh", "-c", 'test -x "$1" && test -r "$2"', "-", VESK,
                            os.path.join(SOURCE, "python", "vesk_inspect", "log.py")], capture_output=True)
    if probe.returncode != 0:
        pytest.skip("the user nobody cannot run vesk or read the companion package here")
    return run_vesk([*NOBODY[1:], VESK, *args], cwd, program=shutil.which("setpriv"), HOME=str(cwd), **variables)
