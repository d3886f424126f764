"""Installing: the binary and the Python packages land where Debian's interpreter looks, and the
installed binary runs on what was installed with it, whatever its prefix, with the tree it was
built from out of reach."""

import os
import shutil
import subprocess

import pytest

from conftest import EXAMPLES, SOURCE, VESK, run_vesk, status_rows, vesk_env

BUILD = os.path.dirname(os.path.abspath(VESK))


def install(tmp_path, prefix, destdir=None):
    """`cmake --install` of the build into `prefix` (staged below `destdir`); the root the files
    landed under."""
    env = vesk_env()
    del env["PYTHONPATH"]
    if destdir:
        env["DESTDIR"] = str(destdir)
    r = subprocess.run(["cmake", "--install", BUILD, "--prefix", str(prefix)], env=env,
                       capture_output=True, text=True, errors="backslashreplace", timeout=120)
    assert r.returncode == 0, r.stderr
    return destdir / str(prefix).lstrip("/") if destdir else prefix


def test_install_puts_the_packages_on_the_interpreters_path(tmp_path):
    root = install(tmp_path, "/usr/local", destdir=tmp_path / "dest")
    assert os.access(root / "bin/vesk", os.X_OK)
    # The interpreter's own search path, seen under DESTDIR, finds both packages there.
    dest = str(tmp_path / "dest")
    script = (
        "import sys\n"
        f"sys.path[:0] = [{dest!r} + p for p in sys.path if p.startswith('/')]\n"
        "import vesk_inspect.task, vesk_inspect.log, inspect_ai\n"
        "print(vesk_inspect.__file__); print(inspect_ai.__file__); print(inspect_ai.__version__)\n"
    )
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    r = subprocess.run(["/usr/bin/python3", "-c", script], env=env, capture_output=True, text=True,
                       cwd=tmp_path, timeout=60)
    assert r.returncode == 0, r.stderr
    companion, framework, version = r.stdout.splitlines()
    site = str(root / "lib/python3.11/dist-packages") + "/"
    assert companion.startswith(site) and framework.startswith(site), r.stdout
    assert "+standin" in version


def installed_runs(vesk, site, home, hide=None):
    """`status -v` and an evaluation by the installed `vesk`, from `home` (a folder of its own),
    without PYTHONPATH; with `hide`, that folder is made empty for both. Checks that the packages
    come from `site` and that nothing names the source tree."""
    examples = home / "examples"
    if not examples.exists():
        shutil.copytree(EXAMPLES, examples)
    env = vesk_env()
    del env["PYTHONPATH"]
    status = [str(vesk), "--debug", "status", "-v"]
    evaluate = [str(vesk), "eval", "hello", "--path", "examples", "-m", "mockllm/model", "--limit", "1",
                "--yes", "--log-dir", "logs"]
    if hide:
        wrap = ["unshare", "-m", "sh", "-c", 'mount -t tmpfs none "$0" && exec "$@"', hide]
        status, evaluate = wrap + status, wrap + evaluate
    rows, shown = status_rows(status, home, env)
    assert rows["vesk_inspect path"] == f"{site}/vesk_inspect", shown
    assert rows["inspect_ai path"] == f"{site}/inspect_ai", shown
    assert rows["inspect_ai version"].endswith("+standin"), shown
    assert SOURCE not in shown and "sys.path" in shown, shown
    r = run_vesk(evaluate[1:], home, env=env, program=evaluate[0])
    assert r.returncode == 0, r.stdout + r.stderr
    assert SOURCE not in r.stdout + r.stderr
    assert len(list((home / "logs").glob("*hello*.eval"))) == 1
    shutil.rmtree(home / "logs")


@pytest.mark.parametrize("staged", [False, True], ids=["prefix", "destdir"])
def test_the_installed_binary_runs_on_what_was_installed_with_it(tmp_path, staged):
    root = install(tmp_path, tmp_path / "opt" / "vesk", destdir=tmp_path / "stage" if staged else None)
    home = tmp_path / "home"
    home.mkdir()
    installed_runs(root / "bin/vesk", root / "lib/python3.11/dist-packages", home)
    # With the source tree (and the build in it) out of reach, it runs all the same.
    probe = subprocess.run(["unshare", "-m", "true"], capture_output=True)
    if probe.returncode != 0:
        pytest.skip("the source tree cannot be hidden here (unshare -m needs root)")
    installed_runs(root / "bin/vesk", root / "lib/python3.11/dist-packages", home, hide=SOURCE)


def test_pythonpath_wins_over_what_was_installed(tmp_path):
    root = install(tmp_path, tmp_path / "opt" / "vesk")
    site = root / "lib/python3.11/dist-packages"
    # An empty entry (the current directory) first, as a shell's PYTHONPATH=":$X" gives.
    env = vesk_env(PYTHONPATH=f":{SOURCE}/python")
    rows, shown = status_rows([str(root / "bin/vesk"), "status", "-v"], tmp_path, env)
    assert rows["vesk_inspect path"] == f"{SOURCE}/python/vesk_inspect", shown
    assert rows["inspect_ai path"] == f"{site}/inspect_ai", shown


def test_status_shows_an_install_prefix_that_is_not_utf8(tmp_path):
    prefix = tmp_path / os.fsdecode(b"p\xffz")
    root = install(tmp_path, prefix)
    env = vesk_env()
    del env["PYTHONPATH"]
    rows, shown = status_rows([str(root / "bin/vesk"), "status", "-v"], tmp_path, env)
    # Its bytes that are not UTF-8 shown as in every other path.
    site = f"{tmp_path}/p\ufffdz/lib/python3.11/dist-packages"
    assert rows["vesk_inspect path"] == f"{site}/vesk_inspect", shown
    assert rows["inspect_ai path"] == f"{site}/inspect_ai", shown
    assert rows["inspect_ai version"].endswith("+standin"), shown
