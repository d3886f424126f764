"""The review interface in a real terminal (tmux): screens, keys, quitting, restoring the
terminal, and the "PANIC! " line after a fatal error."""

import os
import shlex
import shutil
import subprocess
import time
import uuid
from pathlib import Path

import pytest

PROGRAMS = Path(os.environ.get("VESK_TEST_PROGRAMS", ""))
SHELL_PROG = PROGRAMS / "review_shell"
VESK_BIN = os.environ.get("VESK_BIN", "")

pytestmark = pytest.mark.skipif(shutil.which("tmux") is None, reason="tmux is not installed")


def vesk_has_review():
    if not VESK_BIN or not os.path.exists(VESK_BIN):
        return False
    r = subprocess.run([VESK_BIN, "review", "--help"], capture_output=True, text=True, timeout=30)
    return r.returncode == 0 and "--log-dir" in r.stdout


class Term:
    """One tmux server of our own, running a command in a 120 x 40 pane. The command is
    wrapped so that its exit status, its standard error and the terminal modes before and
    after are written to files, and the pane stays open afterwards."""

    def __init__(self, tmp_path, command):
        self.dir = tmp_path
        self.socket = f"vesk-test-{uuid.uuid4().hex[:8]}"
        script = tmp_path / "run.sh"
        script.write_text(
            "stty -g > before\n"
            "echo MARKER-BEFORE-RUN\n"
            f"{command} 2> err\n"
            "echo $? > rc.tmp; mv rc.tmp rc\n"
            "stty -g > after\n"
            "echo MARKER-AFTER-RUN\n"
            "sleep 60\n"
        )
        self.tmux("new-session", "-d", "-x", "120", "-y", "40", "-c", str(tmp_path),
                  f"cd {shlex.quote(str(tmp_path))} && TERM=xterm-256color sh run.sh")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, *args], capture_output=True, text=True, timeout=10)

    def screen(self):
        return self.tmux("capture-pane", "-p").stdout

    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def wait_for(self, predicate, what, timeout=15):
        deadline = time.time() + timeout
        while time.time() < deadline:
            s = self.screen()
            if predicate(s):
                return s
            time.sleep(0.1)
        pytest.fail(f"timed out waiting for {what}; screen:\n{self.screen()}")

    def wait_text(self, text, timeout=15):
        return self.wait_for(lambda s: text in s, repr(text), timeout)

    def wait_exit(self, timeout=15):
        rc = self.dir / "rc"
        deadline = time.time() + timeout
        while time.time() < deadline:
            if rc.exists():
                self.wait_text("MARKER-AFTER-RUN")
                return int(rc.read_text().strip())
            time.sleep(0.1)
        pytest.fail(f"the program did not end; screen:\n{self.screen()}")

    def stderr(self):
        return (self.dir / "err").read_text()

    def modes_restored(self):
        return (self.dir / "before").read_text() == (self.dir / "after").read_text()

    def close(self):
        self.tmux("kill-server")


@pytest.fixture
def term_factory(tmp_path):
    terms = []

    def make(command):
        t = Term(tmp_path, command)
        terms.append(t)
        return t

    yield make
    for t in terms:
        t.close()


def review_command(log_dir, dev=False, group=False):
    """The review interface: `vesk review` (or `vesk log review`) when the binary has it,
    else the shell test program."""
    if vesk_has_review():
        sub = "log review" if group else "review"
        cmd = f"{shlex.quote(VESK_BIN)} {sub} --log-dir {shlex.quote(str(log_dir))}"
    else:
        cmd = f"{shlex.quote(str(SHELL_PROG))} {shlex.quote(str(log_dir))}"
    return cmd + (" --dev" if dev else "")


def test_keys_switch_screens_and_q_quits(term_factory, tmp_path):
    log_dir = tmp_path / "logs"
    log_dir.mkdir()
    t = term_factory(review_command(log_dir))
    screen = t.wait_text("Vesk - Logs")
    assert "MARKER-BEFORE-RUN" not in screen  # the interface has the whole (alternate) screen
    assert screen.splitlines()[0].index("Vesk - Logs") == (120 - 11) // 2  # the title bar is centred
    # A resized terminal is drawn again at its new size.
    t.tmux("resize-window", "-x", "60", "-y", "20")
    t.wait_for(lambda s: s.splitlines() and s.splitlines()[0].find("Vesk - Logs") == (60 - 11) // 2,
               "the title centred at 60")
    t.keys("`")
    t.wait_text("Debug Console")
    t.keys("q")
    t.wait_for(lambda s: "Debug Console" not in s and "Logs" in s, "the logs screen again")
    t.keys("q")
    assert t.wait_exit() == 0
    screen = t.screen()
    assert "MARKER-BEFORE-RUN" in screen  # the normal screen is back
    assert t.modes_restored()
    assert t.stderr() == ""


def test_dev_flag_starts_on_the_dev_screen(term_factory, tmp_path):
    t = term_factory(review_command(tmp_path, dev=True, group=True))
    t.wait_text("Dev")
    t.keys("Q")
    assert t.wait_exit() == 0
    assert t.modes_restored()
    assert t.stderr() == ""


@pytest.mark.parametrize(
    "key, expected",
    [
        ("p", '"index out of range\\tat \\"row\\"" '),  # message quoted and escaped, then the location
        ("n", ""),  # no message: the location alone
    ],
)
def test_fatal_error_restores_the_terminal_and_prints_panic(term_factory, key, expected):
    t = term_factory(f"{shlex.quote(str(SHELL_PROG))} --faulty")
    t.wait_text("faulty view")
    t.keys(key)
    assert t.wait_exit() == 1
    assert t.modes_restored()
    err = t.stderr()
    assert err.startswith("PANIC! " + expected), err
    assert err.endswith("\n") and err.count("\n") == 1
    assert "review_shell.cpp:" in err
    location = err[len("PANIC! " + expected):].strip()
    parts = location.rsplit(":", 2)
    assert parts[1].isdigit() and parts[2].isdigit(), location


def test_abort_still_restores_the_terminal(term_factory):
    # An exception escaping a thread ends the process at once; the terminal is put back first.
    t = term_factory(f"{shlex.quote(str(SHELL_PROG))} --faulty")
    t.wait_text("faulty view")
    t.keys("t")
    assert t.wait_exit() != 0
    assert t.modes_restored()
    assert "MARKER-BEFORE-RUN" in t.screen()


def test_terminal_that_cannot_be_taken_over_is_a_fatal_error(tmp_path):
    # Without a controlling terminal the interface cannot start.
    r = subprocess.run(["setsid", "-w", str(SHELL_PROG), str(tmp_path)], capture_output=True, text=True,
                       stdin=subprocess.DEVNULL, timeout=30)
    assert r.returncode == 1
    assert r.stderr.startswith("PANIC! "), r.stderr
    assert "terminal" in r.stderr


@pytest.mark.skipif(not vesk_has_review(), reason="the binary has no review command")
def test_review_without_a_terminal_fails(tmp_path):
    (tmp_path / "logs").mkdir()
    r = subprocess.run(["setsid", "-w", VESK_BIN, "review", "--log-dir", str(tmp_path / "logs")],
                       capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=60, cwd=tmp_path)
    assert r.returncode == 1
    assert r.stderr.startswith("PANIC! "), r.stderr
    assert r.stderr.count("\n") == 1


@pytest.mark.skipif(not vesk_has_review(), reason="the binary has no review command")
@pytest.mark.parametrize("args, env, shown", [
    (["review", "--log-dir", "no/such/dir"], {}, "no/such/dir"),
    (["log", "review"], {"INSPECT_LOG_DIR": "missing-env-dir"}, "missing-env-dir"),
    (["review"], {"VESK_LOG": "from-vesk-log"}, "from-vesk-log"),
    (["review"], {}, "logs"),  # no logs directory upward
])
def test_missing_log_dir_is_reported_without_opening_the_interface(tmp_path, args, env, shown):
    if not env and "--log-dir" not in args and any((p / "logs").exists() for p in tmp_path.parents):
        pytest.skip("a logs entry exists above the test directory")
    clean = {k: v for k, v in os.environ.items() if k not in ("INSPECT_LOG_DIR", "VESK_LOG")}
    clean.update(env)
    r = subprocess.run([VESK_BIN, *args], capture_output=True, text=True, cwd=tmp_path, env=clean,
                       stdin=subprocess.DEVNULL, timeout=30)
    assert r.returncode == 1
    assert r.stderr.strip() == f"Logs directory '{shown}' does not exist"
    assert "\x1b[?1049h" not in r.stdout


@pytest.mark.skipif(not vesk_has_review(), reason="the binary has no review command")
def test_log_dir_found_upward_and_from_the_environment(term_factory, tmp_path):
    # INSPECT_LOG_DIR names the directory shown by the logs screen, canonical (and relative to
    # the working directory, which holds it).
    (tmp_path / "real").mkdir()
    (tmp_path / "link").symlink_to(tmp_path / "real")
    t = term_factory(f"INSPECT_LOG_DIR=link {shlex.quote(VESK_BIN)} review")
    t.wait_text("Log dir real ")
    t.keys("q")
    assert t.wait_exit() == 0


@pytest.mark.skipif(not vesk_has_review(), reason="the binary has no review command")
def test_log_dir_found_upward(term_factory, tmp_path):
    (tmp_path / "logs").mkdir()
    (tmp_path / "a" / "b").mkdir(parents=True)
    t = term_factory(f"(cd a/b && exec env -u INSPECT_LOG_DIR -u VESK_LOG {shlex.quote(VESK_BIN)} review)")
    t.wait_text(str(tmp_path / "logs"))
    t.keys("q")
    assert t.wait_exit() == 0
