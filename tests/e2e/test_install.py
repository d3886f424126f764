"""Installing: the binary and the Python packages land where Debian's interpreter looks."""

import os
import subprocess

from conftest import VESK


def test_install_puts_the_packages_on_the_interpreters_path(tmp_path):
    dest = tmp_path / "dest"
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    r = subprocess.run(["cmake", "--install", os.path.dirname(os.path.abspath(VESK)), "--prefix", "/usr/local"],
                       env={**env, "DESTDIR": str(dest)}, capture_output=True, text=True, timeout=120)
    assert r.returncode == 0, r.stderr
    assert os.access(dest / "usr/local/bin/vesk", os.X_OK)
    # The interpreter's own search path, seen under DESTDIR, finds both packages there.
    script = (
        "import sys\n"
        f"sys.path[:0] = [{str(dest)!r} + p for p in sys.path if p.startswith('/')]\n"
        "import vesk_inspect.task, vesk_inspect.log, inspect_ai\n"
        "print(vesk_inspect.__file__); print(inspect_ai.__file__); print(inspect_ai.__version__)\n"
    )
    r = subprocess.run(["/usr/bin/python3", "-c", script], env=env, capture_output=True, text=True,
                       cwd=tmp_path, timeout=60)
    assert r.returncode == 0, r.stderr
    companion, framework, version = r.stdout.splitlines()
    site = str(dest / "usr/local/lib/python3.11/dist-packages") + "/"
    assert companion.startswith(site) and framework.startswith(site), r.stdout
    assert "+standin" in version
