"""What the end-to-end tests share: where the programs under test are, the environment they
run in, running them with and without a terminal, the screen a terminal is left with, copies
of the real logs (see tests/real_logs.py) and of the project's own (see tests/own_logs.py), and
a terminal of our own in tmux.

Test files import the functions (`from conftest import run_vesk, ...`); the fixtures
(`term_factory`) are found by pytest."""

import atexit
import io
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import uuid
from pathlib import Path

import pexpect
import pytest

VESK = os.path.abspath(os.environ.get("VESK_BIN", "build/vesk"))
SOURCE = os.environ.get("VESK_SOURCE_DIR", os.getcwd())
PROGRAMS = Path(os.environ.get("VESK_TEST_PROGRAMS", "build/tests/programs"))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from real_logs import REAL_LOGS as FIXTURES, needs_real_logs, real_log  # noqa: E402,F401
from own_logs import OWN_LOGS, write_own_logs  # noqa: E402
PYTHONPATH = f"{SOURCE}/python:{SOURCE}/python/standin"
EXAMPLES = os.path.join(SOURCE, "examples")

# Variables of the person's own shell that change what vesk does: none of them leaks into a test.
_SETTINGS = ("INSPECT_", "NO_COLOR", "CLICOLOR")
_LOCALE = ("TASKPATH", "LC_ALL", "LC_CTYPE")


def vesk_env(drop=(), **extra):
    """The environment a test runs vesk in: this process's, without vesk's and the framework's
    settings, the colour switches, the task path and a forced locale (nor the names in `drop`),
    on an xterm in UTF-8 with the companion package and the framework stand-in importable;
    then `extra`."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("VESK_", *_SETTINGS)) and k not in _LOCALE and k not in drop}
    env.update(TERM="xterm", LANG="C.UTF-8", PYTHONPATH=PYTHONPATH)
    env.update(extra)
    return env


def run_vesk(args, cwd, extra=None, *, drop=(), env=None, program=VESK, timeout=120, **variables):
    """`program` (vesk) run without a terminal, standard input empty, in `env` (else `vesk_env`
    without `drop`, with the variables of `extra` and `variables` added); the completed
    process with its output as text."""
    if env is None:
        env = vesk_env(drop, **(extra or {}), **variables)
    return subprocess.run([program, *args], cwd=cwd, env=env, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL, timeout=timeout)


def spawn_vesk(args, cwd, extra=None, *, env=None, rows=40, cols=200, program=VESK, timeout=60, **variables):
    """`program` (vesk) in a pseudo-terminal of `rows` x `cols`, its environment as with
    `run_vesk`; everything it writes is kept in `child.logfile_read` (a StringIO)."""
    if env is None:
        env = vesk_env(**(extra or {}), **variables)
    child = pexpect.spawn(program, list(args), cwd=str(cwd), env=env, dimensions=(rows, cols), encoding="utf-8",
                          timeout=timeout)
    child.logfile_read = io.StringIO()
    return child


def is_utf8(text):
    """Whether `text` (a str as os.fsdecode gives one) is UTF-8 on disk."""
    try:
        text.encode()
        return True
    except UnicodeEncodeError:
        return False


def status_rows(command, home, env):
    """The rows of `command` (a `status -v`) run in a terminal from `home`, wide enough for any
    path to fit, label to value, and the whole screen; the command must succeed."""
    program, args = command[0], command[1:]
    if not is_utf8(program):
        # pexpect takes only UTF-8 arguments: a shell starts the program, named in its environment.
        program, args = "/bin/sh", ["-c", 'exec "$PROGRAM_UNDER_TEST" "$@"', "sh", *args]
        env = {**env, "PROGRAM_UNDER_TEST": command[0]}
    child = spawn_vesk(args, home, env=env, cols=400, program=program)
    child.expect(pexpect.EOF)
    child.close()
    shown = "\n".join(screen(child.logfile_read.getvalue()))
    assert child.exitstatus == 0, shown
    rows = {line.split("│")[1].strip(): line.split("│")[2].strip() for line in shown.splitlines()
            if line.count("│") >= 3}
    return rows, shown


def screen(raw):
    """The text left on a terminal after `raw`: line moves, cursor moves and erasing are
    followed; styles are dropped."""
    lines, row, col, i = [""], 0, 0, 0
    while i < len(raw):
        m = re.match(r"\x1b\[([?0-9;]*)([A-Za-z])", raw[i:])
        if m:
            params, cmd = m.groups()
            n = int(params) if params.isdigit() else 1
            if cmd == "A":
                row = max(0, row - n)
            elif cmd == "B":
                row += n
            elif cmd == "C":
                col += n
            elif cmd == "G":
                col = n - 1
            elif cmd == "J":
                lines[row] = lines[row][:col]
                del lines[row + 1:]
            elif cmd == "K":
                lines[row] = "" if params == "2" else lines[row][:col]
            i += m.end()
            continue
        ch = raw[i]
        i += 1
        if ch == "\r":
            col = 0
        elif ch == "\n":
            row += 1
            while len(lines) <= row:
                lines.append("")
        else:
            line = lines[row].ljust(col)
            lines[row] = line[:col] + ch + line[col + 1:]
            col += 1
    while lines and lines[-1].strip() == "":
        lines.pop()
    return [line.rstrip() for line in lines]


def fixture_copy(fixture, directory):
    """Copies the real log `fixture` (a path under the real logs) into `directory`, under its
    own file name; the copy's path. Skips the test when the real logs are not there."""
    dest = Path(directory) / Path(fixture).name
    shutil.copyfile(real_log(fixture), dest)
    return dest


_OWN_LOG_PATHS = {}


def own_log(kind):
    """The path of the project's own log of `kind` (a key of `OWN_LOGS`). They are written once
    per pytest process, on first use, into a temporary folder removed when the process ends;
    tests copy them rather than change them."""
    if not _OWN_LOG_PATHS:
        directory = tempfile.mkdtemp(prefix="vesk-own-logs-")
        atexit.register(shutil.rmtree, directory, True)
        _OWN_LOG_PATHS.update(zip(OWN_LOGS, map(Path, write_own_logs(directory))))
    return _OWN_LOG_PATHS[kind]


def own_log_copy(kind, directory, name=None):
    """Copies the project's own log of `kind` into `directory`, under `name` or its own file
    name; the copy's path."""
    source = own_log(kind)
    dest = Path(directory) / (name or source.name)
    shutil.copyfile(source, dest)
    return dest


def vesk_has_review():
    """Whether the binary has the review command (else the review shell program stands in)."""
    if not os.path.exists(VESK):
        return False
    r = subprocess.run([VESK, "review", "--help"], capture_output=True, text=True, timeout=30)
    return r.returncode == 0 and "--log-dir" in r.stdout


class Tmux:
    """One tmux server of our own, running a command in a pane of `cols` x `rows` (120 x 40
    unless given). The command is wrapped so that its exit status, its standard error and the
    terminal modes before and after are written to files, and the pane stays open afterwards."""

    def __init__(self, tmp_path, command, cols=120, rows=40):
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
        self.tmux("new-session", "-d", "-x", str(cols), "-y", str(rows), "-c", str(tmp_path),
                  f"cd {shlex.quote(str(tmp_path))} && TERM=xterm-256color sh run.sh")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, *args], capture_output=True, text=True, timeout=10)

    def screen(self):
        return self.tmux("capture-pane", "-p").stdout

    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def wheel(self, up, text):
        """A turn of the mouse wheel (SGR button 64 up, 65 down) over the first cell of `text`."""
        for y, line in enumerate(self.screen().splitlines()):
            x = line.find(text)
            if x >= 0:
                seq = f"\x1b[<{64 if up else 65};{x + 1};{y + 1}M".encode()
                self.keys("-H", *(f"{b:02x}" for b in seq))
                return
        pytest.fail(f"{text!r} is not on the screen:\n{self.screen()}")

    def resize(self, cols, rows):
        self.tmux("resize-window", "-x", str(cols), "-y", str(rows))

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

    def assert_clean_exit(self):
        """The program ends with status 0, nothing on standard error and the terminal's modes
        as they were before it."""
        assert self.wait_exit() == 0
        assert self.stderr() == ""
        assert self.modes_restored()

    def close(self):
        self.tmux("kill-server")


@pytest.fixture
def term_factory(tmp_path):
    """Makes `Tmux` terminals running a command (a shell command line); all are closed after
    the test."""
    terms = []

    def make(command, cols=120, rows=40):
        t = Tmux(tmp_path, command, cols, rows)
        terms.append(t)
        return t

    yield make
    for t in terms:
        t.close()
