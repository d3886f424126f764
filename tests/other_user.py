"""Running tests as the user nobody, who cannot read a folder of mode 700 that root owns (root
reads any folder, and the tests run as root): the command that takes that user, and a temporary
folder that user may enter, wherever the temporary directory is."""

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


def can_take_nobody():
    """Whether these tests may run commands as the user nobody."""
    return os.geteuid() == 0 and shutil.which("setpriv") is not None


def nobody_enters(folder):
    """Whether the user nobody can enter `folder` and list it."""
    r = subprocess.run([*NOBODY, "test", "-x", folder, "-a", "-r", folder], capture_output=True, timeout=30)
    return r.returncode == 0


@pytest.fixture
def open_tmp():
    """A temporary folder that the user nobody may enter (pytest's own are root's alone), made
    under the temporary directory; where that user cannot enter it there (a private one, of mode
    700), under the system's own /tmp, /var/tmp or /dev/shm. Skips where it can be made nowhere."""
    bases = [tempfile.gettempdir()] + [b for b in ("/tmp", "/var/tmp", "/dev/shm") if os.path.isdir(b)]
    tried = []
    for base in dict.fromkeys(bases):
        folder = tempfile.mkdtemp(prefix="vesk-nobody-", dir=base)
        os.chmod(folder, 0o755)
        if not can_take_nobody() or nobody_enters(folder):
            try:
                yield Path(folder)
            finally:
                shutil.rmtree(folder)
            return
        shutil.rmtree(folder)
        tried.append(base)
    pytest.skip("the user nobody can enter no temporary folder made under " + ", ".join(tried))
