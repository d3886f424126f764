"""Running vesk as the user nobody (see tests/other_user.py), in a temporary folder that user
may enter."""

import os
import shutil
import subprocess

import pytest

from conftest import SOURCE, VESK, run_vesk
from other_user import NOBODY, can_take_nobody, open_tmp  # noqa: F401 (a fixture)


def run_as_nobody(args, cwd, **variables):
    """`run_vesk` as the user nobody, HOME being `cwd`; skips where that user cannot be taken
    or cannot run vesk and read the companion package."""
    if not can_take_nobody():
        pytest.skip("needs root and setpriv to run as another user")
    probe = subprocess.run([*NOBODY, "sh", "-c", 'test -x "$1" && test -r "$2"', "-", VESK,
                            os.path.join(SOURCE, "python", "vesk_inspect", "log.py")], capture_output=True)
    if probe.returncode != 0:
        pytest.skip("the user nobody cannot run vesk or read the companion package here")
    return run_vesk([*NOBODY[1:], VESK, *args], cwd, program=shutil.which("setpriv"), HOME=str(cwd), **variables)
