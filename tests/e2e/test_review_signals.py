"""Signals to `vesk review` in a real terminal: SIGHUP, SIGTERM and SIGINT end it at once with
status 128 + the signal, the terminal given back, whether it is idle or busy opening a large
log; Ctrl-C while the logs are read, before the interface has the terminal, ends it too, and
ends the log commands while they read."""

import json
import os
import shlex
import shutil
import signal
import time
import zipfile

import pexpect
import pytest

from conftest import VESK, own_log, own_log_copy, spawn_vesk, vesk_has_review

pytestmark = [
    pytest.mark.skipif(shutil.which("tmux") is None, reason="tmux is not installed"),
    pytest.mark.skipif(not vesk_has_review(), reason="the binary has no review command"),
]

# Enough samples that opening the log takes several seconds.
LARGE_SAMPLES = 8000


def write_large_log(path, count):
    """An .eval log of `count` samples at `path`: the samples of the own .json log over and
    over, under new ids."""
    log = json.loads(own_log("json").read_text())
    header = {k: v for k, v in log.items() if k not in ("samples", "reductions")}
    header["eval"]["dataset"]["sample_ids"] = list(range(1, count + 1))
    marker = '"@@id@@"'
    templates = [json.dumps({**s, "id": "@@id@@", "epoch": 1}).split(marker) for s in log["samples"]]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        z.writestr("header.json", json.dumps(header))
        for i in range(1, count + 1):
            before, after = templates[i % len(templates)]
            z.writestr(f"samples/{i}_epoch_1.json", before + str(i) + after)


@pytest.fixture(scope="module")
def large_log_dir(tmp_path_factory):
    log_dir = tmp_path_factory.mktemp("large")
    write_large_log(log_dir / "2025-01-01T00-00-00+00-00_large_abc.eval", LARGE_SAMPLES)
    return log_dir


def wait_until_open(pid, directory, timeout=30):
    """Waits until process `pid` has a file of `directory` open."""
    prefix = str(directory) + os.sep
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            fds = os.listdir(f"/proc/{pid}/fd")
        except FileNotFoundError:
            pytest.fail("the program ended before reading")
        for fd in fds:
            try:
                if os.readlink(f"/proc/{pid}/fd/{fd}").startswith(prefix):
                    return
            except OSError:
                pass
        time.sleep(0.005)
    pytest.fail(f"the program did not open a file of {directory}")


def review_with_pid(term_factory, tmp_path, log_dir):
    """`vesk review` on `log_dir` in a tmux terminal, and its process id."""
    inner = f"echo $$ > pid && exec {shlex.quote(VESK)} review --log-dir {shlex.quote(str(log_dir))}"
    t = term_factory(f"sh -c {shlex.quote(inner)}")
    screen = t.wait_text("Vesk - Logs", timeout=30)
    return t, int((tmp_path / "pid").read_text()), screen


@pytest.mark.parametrize("sig", [signal.SIGHUP, signal.SIGTERM, signal.SIGINT], ids=lambda s: s.name)
@pytest.mark.parametrize("moment", ["idle", "opening a large log"])
def test_a_signal_ends_review_at_once_with_the_terminal_back(term_factory, tmp_path, large_log_dir, moment, sig):
    t, pid, _ = review_with_pid(term_factory, tmp_path, large_log_dir)
    if moment != "idle":
        t.keys("Enter")
        wait_until_open(pid, large_log_dir)
    os.kill(pid, sig)
    assert t.wait_exit(timeout=3) == 128 + sig
    assert t.modes_restored()
    assert "MARKER-BEFORE-RUN" in t.screen()  # the alternate screen is left
    assert t.stderr() == ""


# What each command ends with on Ctrl-C: review gives the terminal back and exits with 130; the
# log commands have nothing to give back and end by the signal itself.
CTRL_C_WHILE_READING = [
    (["review"], {"exitstatus": 130}),
    (["list", "-a"], {"signalstatus": signal.SIGINT}),
    (["log", "list", "-a"], {"signalstatus": signal.SIGINT}),
    (["delete", "-a"], {"signalstatus": signal.SIGINT}),
]


@pytest.mark.parametrize("command,ending", CTRL_C_WHILE_READING, ids=["review", "list", "log list", "delete"])
def test_ctrl_c_while_the_logs_are_read_ends_the_program(tmp_path, command, ending):
    # Many logs make a list that takes a while to read; Ctrl-C lands in the middle of it.
    log_dir = tmp_path / "logs"
    log_dir.mkdir()
    first = own_log_copy("eval", log_dir, "2024-11-05T13-32-37-05-00_greeting_a000000000000000000000.eval")
    for i in range(1, 3000):
        os.link(first, log_dir / f"2024-11-05T13-32-37-05-00_greeting_a{i:021d}.eval")
    child = spawn_vesk([*command, "--log-dir", str(log_dir)], tmp_path)
    wait_until_open(child.pid, log_dir)
    child.sendcontrol("c")
    child.expect(pexpect.EOF, timeout=3)
    child.close()
    assert {key: getattr(child, key) for key in ending} == ending
    output = child.logfile_read.getvalue()
    assert "\x1b[?1049h" not in output  # the interface never opened
    assert "Error reading" not in output and "KeyboardInterrupt" not in output
    assert len(list(log_dir.iterdir())) == 3000  # nothing was deleted
