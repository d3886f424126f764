"""Inputs that once broke the binary: output that cannot be written, and log directories
holding odd entries (names, links to nothing, pipes and devices). Each runs the real binary
in a temporary directory on a copy of the project's own .json log."""

import os
import shlex
import shutil
import subprocess

import pytest

from conftest import VESK, own_log_copy, run_vesk, vesk_env, vesk_has_review

LOG = "2024-08-29T15-11-18+00-00_greeting_Gr7dQ2mKx9LpVtYb3NcZs4.json"


@pytest.fixture
def project(tmp_path):
    (tmp_path / "vesk.toml").write_text('[profiles.dev]\nhelp = "Development"\n')
    (tmp_path / "logs").mkdir()
    own_log_copy("json", tmp_path / "logs", LOG)
    return tmp_path


@pytest.mark.parametrize("args", [
    ["list", "-a"],
    ["log", "info", "Gr7dQ2"],
    ["status"],
    ["profile", "list"],
    ["--version"],
    ["init"],
    ["help"],
    ["task", "list"],
])
def test_output_that_cannot_be_written_fails(project, args):
    with open("/dev/full", "w") as full:
        r = subprocess.run([VESK, *args], cwd=project, env=vesk_env(), stdout=full, stderr=subprocess.PIPE,
                           stdin=subprocess.DEVNULL, text=True, timeout=120)
    assert r.returncode == 1, r.stderr
    assert r.stderr.endswith("No space left on device (os error 28)"), r.stderr


def test_odd_entries_are_skipped_or_listed_safely(project):
    logs = project / "logs"
    # A task part ending in ESC, a name that is not UTF-8, and a link to nothing.
    shutil.copy(logs / LOG, logs / "2024-08-29T15-11-19+00-00_popul\x1b_abc123.json")
    shutil.copy(logs / LOG, os.path.join(os.fsencode(str(logs)), b"2024-08-29T15-11-20+00-00_popul\xff_def456.json"))
    (logs / "2024-08-29T15-11-21+00-00_gone_ghi789.eval").symlink_to(logs / "missing.eval")
    for listing in (["list", "-a"], ["list", "-a", "--deleted"]):
        r = run_vesk(listing, project)
        assert r.returncode == 0, r.stderr
    r = run_vesk(["list", "-a"], project)
    out, err = r.stdout, r.stderr
    # Two rows (IDs cut to the 60 columns of a table without a terminal).
    assert [line.count("│") for line in out.splitlines()].count(9) == 3, out
    assert "abc1…" in out and "Gr7d…" in out
    assert "Skipped log '" + str(logs) + "/2024-08-29T15-11-20+00-00_popul\\xff_def456.json': its name is not valid UTF-8" in err
    assert "2024-08-29T15-11-21+00-00_gone_ghi789.eval': No such file or directory" in err
    for spec in ("abc123", "Gr7dQ2"):
        r = run_vesk(["log", "info", spec], project)
        assert r.returncode == 0, r.stderr


def test_special_files_named_as_logs_are_skipped(project, term_factory):
    logs = project / "logs"
    # Reading the pipe blocks, reading the device never ends.
    pipe, device = "2024-08-29T15-11-19+00-00_x.json", "2024-08-29T15-11-20+00-00_x.eval"
    os.mkfifo(logs / pipe)
    (logs / device).symlink_to("/dev/zero")
    r = run_vesk(["list", "-a"], project, timeout=30)
    assert r.returncode == 0, r.stderr
    assert "Gr7d…" in r.stdout
    for name in (pipe, device):
        assert f"Skipped log '{logs}/{name}': it is not a regular file" in r.stderr
    assert run_vesk(["log", "info", "Gr7dQ2"], project, timeout=30).returncode == 0
    if vesk_has_review():
        t = term_factory(f"{shlex.quote(VESK)} review --log-dir {shlex.quote(str(logs))}")
        t.wait_text("greeting")
        t.keys("q")
        assert t.wait_exit() == 0
