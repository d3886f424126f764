"""The review interface in a real terminal (tmux): screens, keys, quitting, restoring the
terminal, and the "PANIC! " line after a fatal error."""

import shlex
import shutil
import subprocess

import pytest

from conftest import PROGRAMS, VESK, run_vesk, vesk_env, vesk_has_review

SHELL_PROG = PROGRAMS / "review_shell"

pytestmark = pytest.mark.skipif(shutil.which("tmux") is None, reason="tmux is not installed")


def review_command(log_dir, dev=False, group=False):
    """The review interface: `vesk review` (or `vesk log review`) when the binary has it,
    else the shell test program."""
    if vesk_has_review():
        sub = "log review" if group else "review"
        cmd = f"{shlex.quote(VESK)} {sub} --log-dir {shlex.quote(str(log_dir))}"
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
    t.wait_text("Vesk - Debug console")
    t.keys("q")
    t.wait_for(lambda s: "Debug console" not in s and "Logs" in s, "the logs screen again")
    t.keys("q")
    assert t.wait_exit() == 0
    screen = t.screen()
    assert "MARKER-BEFORE-RUN" in screen  # the normal screen is back
    assert t.modes_restored()
    assert t.stderr() == ""


def test_dev_flag_starts_on_the_dev_screen(term_factory, tmp_path):
    t = term_factory(review_command(tmp_path, dev=True, group=True))
    t.wait_text("Child 1 of 100")
    t.keys("Q")
    t.assert_clean_exit()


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
    r = subprocess.run(["setsid", "-w", VESK, "review", "--log-dir", str(tmp_path / "logs")],
                       capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=60, cwd=tmp_path,
                       env=vesk_env())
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
    r = run_vesk(args, tmp_path, env, timeout=30)
    assert r.returncode == 1
    assert r.stderr.strip() == f"Logs directory '{shown}' does not exist"
    assert "\x1b[?1049h" not in r.stdout


@pytest.mark.skipif(not vesk_has_review(), reason="the binary has no review command")
def test_log_dir_found_upward_and_from_the_environment(term_factory, tmp_path):
    # INSPECT_LOG_DIR names the directory shown by the logs screen, canonical (and relative to
    # the working directory, which holds it).
    (tmp_path / "real").mkdir()
    (tmp_path / "link").symlink_to(tmp_path / "real")
    t = term_factory(f"INSPECT_LOG_DIR=link {shlex.quote(VESK)} review")
    t.wait_text("Log dir real ")
    t.keys("q")
    assert t.wait_exit() == 0


@pytest.mark.skipif(not vesk_has_review(), reason="the binary has no review command")
def test_log_dir_found_upward(term_factory, tmp_path):
    (tmp_path / "logs").mkdir()
    (tmp_path / "a" / "b").mkdir(parents=True)
    # The footer names the directory found in full: the terminal is wide enough for it.
    found = str(tmp_path / "logs")
    t = term_factory(f"(cd a/b && exec env -u INSPECT_LOG_DIR -u VESK_LOG {shlex.quote(VESK)} review)",
                     cols=max(120, len(found) + 60))
    t.wait_text(f"Log dir {found} ")
    t.keys("q")
    assert t.wait_exit() == 0
