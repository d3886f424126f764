"""The log screen of `vesk review` in a real terminal (tmux): each of the project's own logs and
every real log, copied under the name the framework gives logs, opened from the logs table;
samples, pages, a click on a section header, help, the debug console and back; and logs that
cannot be read (cut short, or a sample that inflates past what a member may)."""

import os
import re
import shlex
import shutil
import sys
import time
import zipfile

import pytest

from conftest import FIXTURES, SOURCE, VESK, needs_real_logs, own_log, vesk_has_review
from own_logs import OWN_LOGS

pytestmark = [
    pytest.mark.skipif(shutil.which("tmux") is None, reason="tmux is not installed"),
    pytest.mark.skipif(not vesk_has_review(), reason="the binary has no review command"),
]


def logs_to_open():
    """The project's own logs (by kind), and every real log (by its path under them) where they
    are; where they are not, one case that is skipped."""
    own = [pytest.param("own", kind, id=f"own-{kind}") for kind in OWN_LOGS]
    if not FIXTURES.is_dir():
        return own + [pytest.param("real", None, id="real", marks=needs_real_logs)]
    return own + [pytest.param("real", str(p.relative_to(FIXTURES)), id=str(p.relative_to(FIXTURES)))
                  for p in sorted(FIXTURES.rglob("*")) if p.suffix in (".json", ".eval")]


def framework_name(log, suffix):
    """`{created}_{task}_{id}.{suffix}`, with "_", "/", ":" and "+" replaced by "-" in the first two."""
    def clean(text):
        return re.sub(r"[_/:+]", "-", text)
    return f"{clean(log.eval.created)}_{clean(log.eval.task)}_{log.eval.task_id}{suffix}"


def copy_as_framework_names(source, log_dir):
    """Copies the log `source` (a path, or a path under the real logs) into `log_dir`."""
    from vesk_inspect.log import read_eval_log

    source = FIXTURES / source
    log = read_eval_log(str(source))
    target = log_dir / framework_name(log, source.suffix)
    shutil.copyfile(source, target)
    return log


def review(term_factory, log_dir, cols=120):
    return term_factory(f"{shlex.quote(VESK)} review --log-dir {shlex.quote(str(log_dir))}", cols=cols)


def click(t, text, below=None):
    """A left click (SGR press and release) on the first cell of `text` on the screen (the first
    below the first row holding `below`, when given)."""
    lines = t.screen().splitlines()
    start = next((y for y, line in enumerate(lines) if below in line), len(lines)) if below else 0
    for y, line in enumerate(lines):
        x = line.find(text) if y >= start else -1
        if x >= 0:
            for final in ("M", "m"):
                seq = f"\x1b[<0;{x + 1};{y + 1}{final}".encode()
                t.keys("-H", *(f"{b:02x}" for b in seq))
            return
    pytest.fail(f"{text!r} is not on the screen:\n{t.screen()}")


def wait_gone(t, text, timeout=15):
    return t.wait_for(lambda s: text not in s, f"{text!r} to go")


@pytest.mark.parametrize("source,name", logs_to_open())
def test_every_log_opens(term_factory, tmp_path, source, name):
    log_dir = tmp_path / "logs"
    log_dir.mkdir()
    source = own_log(name) if source == "own" else name
    log = copy_as_framework_names(source, log_dir)
    count = len(log.samples) if log.samples is not None else None
    short = log.eval.task_id[:6]

    t = review(term_factory, log_dir)
    t.wait_text("Vesk - Logs")
    t.keys("Enter")
    screen = t.wait_text("Vesk - Review sample")
    if count:
        t.wait_text(f"Log {short} | Sample 1 of {count}")
    else:
        assert f"Log {short}" in screen
        assert "Sample " not in screen.splitlines()[-1]
        t.wait_text("No samples for this log." if count is None else "No active samples.")
    if count and count > 1:
        t.keys("Right")
        t.wait_text(f"Sample 2 of {count}")

    t.keys("2")
    t.wait_text("Vesk - Advanced view")
    t.wait_text("▶ Eval spec")
    click(t, "▶ Eval spec")
    screen = t.wait_text("▼ Eval spec")
    assert log.eval.task_id in screen  # the expanded section shows the spec

    t.keys("?")
    t.wait_text("Help - Advanced view")
    t.wait_text("Advanced view (current)")
    t.keys("q")
    wait_gone(t, "Help - Advanced view")

    t.keys("`")
    wait_gone(t, "Vesk - Advanced view")
    t.keys("`")
    screen = t.wait_text("Vesk - Advanced view")
    assert "▼ Eval spec" in screen  # kept while the console was shown
    if count and count > 1:
        assert f"Sample 2 of {count}" in screen

    t.keys("1")
    t.wait_text("Vesk - Review sample")
    t.keys("?")
    t.wait_text("Help - Simplified view")
    t.keys("Escape")
    wait_gone(t, "Help - Simplified view")
    t.keys("q")
    t.wait_text("Vesk - Logs")
    t.keys("q")
    t.assert_clean_exit()


def test_a_log_that_cannot_be_read_opens_the_error_page(term_factory, tmp_path):
    # The header reads (it ends before the samples), the whole log does not.
    log_dir = tmp_path / "logs"
    log_dir.mkdir()
    text = own_log("json").read_text()
    cut = re.search(r'\n  "samples": \[', text).end()
    broken = log_dir / "2025-05-12T20-28-26-04-00_greeting_RG8KWJgCmkSMGnpMAqiAGH.json"
    broken.write_text(text[:cut] + '{"id": 1, "epo')

    t = review(term_factory, log_dir)
    t.wait_text("greeting")
    t.keys("Enter")
    screen = t.wait_text("Vesk - Error")
    assert "Error loading log" in screen
    assert broken.name in screen.replace("\n", "")
    assert "JSONDecodeError: Unterminated string" in screen
    assert "Error" in screen.splitlines()[-1]
    t.keys("2")
    time.sleep(0.3)
    assert "Vesk - Error" in t.screen()
    t.keys("?")
    t.wait_text("Help - Review")
    t.keys("q")
    wait_gone(t, "Help - Review")
    t.keys("q")
    t.wait_text("Vesk - Logs")
    t.keys("q")
    t.assert_clean_exit()


def test_a_sample_inflating_past_1_gib_opens_the_error_page(term_factory, tmp_path):
    # 2 MB on disk, 2 GiB of zeros inflated; the header reads, so the log is listed.
    sys.path.insert(0, os.path.join(SOURCE, "tests", "python"))
    from ziplog import write_archive

    log_dir = tmp_path / "logs"
    log_dir.mkdir()
    with zipfile.ZipFile(own_log("eval")) as zf:
        header = zf.read("header.json")
    bomb = log_dir / "2025-07-05T09-59-48-04-00_greeting_Bomb1.eval"
    write_archive(bomb, {"header.json": header}, zeros=("samples/1_epoch_1.json", 2 << 30, 2 << 30))

    t = review(term_factory, log_dir)
    t.wait_text("greeting")
    t.keys("Enter")
    screen = t.wait_text("Vesk - Error", timeout=120)
    assert "sample member 'samples/1_epoch_1.json' inflates past 1 GiB" in screen.replace("\n", "")
    t.keys("q")
    t.wait_text("Vesk - Logs")
    t.keys("q")
    t.assert_clean_exit()


def row_of(screen, text):
    return next((y for y, line in enumerate(screen.splitlines()) if text in line), None)


def test_a_resize_there_and_back_shows_the_advanced_page_as_before(term_factory, tmp_path):
    # The location row ("location " and the location) is two columns narrower than the terminal:
    # it fits inside the page's margins, and wraps once the terminal is 40 columns narrower. The
    # terminal is 120 columns wide, or wider where the log directory's path needs it.
    log_dir = tmp_path / "logs"
    log_dir.mkdir()
    fixed = len("location file://") + len(str(log_dir)) + len("/") + len(".eval")
    cols = max(120, fixed + len("p_greeting_") + 12)
    name = "p_greeting_".ljust(cols - 2 - fixed, "p") + ".eval"
    shutil.copyfile(own_log("eval"), log_dir / name)
    t = review(term_factory, log_dir, cols)
    t.wait_text("Vesk - Logs")
    t.keys("Enter")
    t.wait_text("Vesk - Review sample")
    t.keys("2")
    first = t.wait_text("Vesk - Advanced view")
    assert " version 2" in first
    assert row_of(first, ".eval") == row_of(first, " location ")
    t.resize(cols - 40, 40)
    t.wait_for(lambda s: len(s.splitlines()[0].rstrip()) <= cols - 40 and row_of(s, ".eval") != row_of(s, " location "),
               "the location wrapped")
    t.resize(cols, 40)
    t.wait_for(lambda s: s == first, "the first frame again")
    t.keys("1")
    t.wait_text("Vesk - Review sample")
    t.keys("2")
    t.wait_for(lambda s: s == first, "the first frame after the pages were switched")
    t.keys("q")
    t.wait_text("Vesk - Logs")
    t.keys("q")
    t.assert_clean_exit()


def open_own_log(term_factory, tmp_path):
    log_dir = tmp_path / "logs"
    log_dir.mkdir()
    copy_as_framework_names(own_log("eval"), log_dir)
    t = review(term_factory, log_dir)
    t.wait_text("Vesk - Logs")
    t.keys("Enter")
    t.wait_text("Vesk - Review sample")
    return t


def close_log_and_quit(t):
    t.keys("q")
    t.wait_text("Vesk - Logs")
    t.keys("q")
    t.assert_clean_exit()


def test_the_wheel_scrolls_the_sample_page_wherever_the_pointer_is(term_factory, tmp_path):
    t = open_own_log(term_factory, tmp_path)

    # 24 rows: the sections no longer fit, and the wheel over the focused Input panel, over its
    # title or over another panel scrolls three rows.
    t.resize(120, 24)
    screen = t.wait_for(lambda s: "▒" in s and row_of(s, "▼ Output") is not None, "a scrollbar")
    output = row_of(screen, "▼ Output")
    t.wheel(False, "Hello! Who are you?")
    t.wait_for(lambda s: row_of(s, "▼ Output") == output - 3, "three rows down")
    t.wheel(False, "▼ Input" if "▼ Input" in t.screen() else "▼ Output")
    t.wait_for(lambda s: row_of(s, "▼ Output") in (None, output - 6), "three more rows down")
    t.wheel(True, "▼ Score")
    t.wait_for(lambda s: row_of(s, "▼ Output") == output - 3, "three rows up")
    close_log_and_quit(t)


def test_narrow_headers_keep_every_row_and_part(term_factory, tmp_path):
    # The task keeps its name, a blank stands before the model, and the accuracy row stays.
    t = open_own_log(term_factory, tmp_path)
    for cols in (76, 40):
        t.resize(cols, 24)
        screen = t.wait_for(lambda s: len(s.splitlines()[0].rstrip()) <= cols and "Acc 0.50" in s,
                            f"the accuracy at {cols} columns")
        assert "Task greeting" in screen
        assert " mockllm/model  success" in screen
        assert "Sample 1" in screen
    close_log_and_quit(t)


def test_a_long_agent_run_opens_and_its_sections_open_when_clicked(term_factory, tmp_path):
    """A log of 400 turns whose model events each reference the whole conversation so far, as
    the framework writes it: it opens at once, and a model event's Input, made when it is first
    opened, shows the messages that the event saw; each opening is timed in the console."""
    sys.path.insert(0, os.path.join(SOURCE, "bench"))
    from agent_log import make_agent_log

    log_dir = tmp_path / "logs"
    log_dir.mkdir()
    make_agent_log(None, 400, directory=str(log_dir), header_log=str(own_log("json")))
    t = review(term_factory, log_dir)
    t.resize(120, 80)
    t.wait_text("Vesk - Logs")
    t.keys("Enter")
    t.wait_text("Sample 1 of 1")
    t.keys("2")
    t.wait_text("▶ Events")
    click(t, "▶ Events")
    t.wait_text("▶ model")
    click(t, "▶ model")
    t.wait_text("▶ Input")
    click(t, "▶ Input", below="▼ model")
    screen = t.wait_text("▼ Input")
    shown = screen[screen.index("▼ Input"):]
    assert "source input" in shown
    assert "Find out why the build fails and fix it." in shown
    assert "▶ Output" in shown

    t.keys("`")
    t.wait_text("Toggle draw: ")
    t.keys("`")
    t.wait_text("▼ Input")
    close_log_and_quit(t)
