"""The debug console and the dev screen in a real terminal (tmux): records shown, filtered and
cleared; the dev screen's sections and the timing records it leaves in the console."""

import re
import shlex
import shutil

import pytest

from conftest import VESK, vesk_has_review

pytestmark = [
    pytest.mark.skipif(shutil.which("tmux") is None, reason="tmux is not installed"),
    pytest.mark.skipif(not vesk_has_review(), reason="the binary has no review command"),
]


def review(log_dir, *flags, debug=False):
    return " ".join([shlex.quote(VESK), *(["--debug"] if debug else []), "review", "--log-dir",
                     shlex.quote(str(log_dir)), *flags])


def list_rows(screen):
    """The console's rows: between the title bar and the footer."""
    return [line.rstrip() for line in screen.splitlines()[1:-1] if line.strip()]


def test_console_shows_filters_and_clears_records(term_factory, tmp_path):
    log_dir = tmp_path / "logs"
    log_dir.mkdir()
    t = term_factory(review(log_dir, debug=True))
    t.wait_text("Vesk - Logs")
    t.keys("`")
    screen = t.wait_text("Vesk - Debug console")
    # One line per record: the time with milliseconds, the level padded to five, the message.
    assert any(re.match(r"\d\d:\d\d:\d\d\.\d\d\d DEBUG \S", r) for r in list_rows(screen)), screen
    assert "All events" in screen.splitlines()[-1]

    t.keys("/")
    t.wait_text("Filter output")
    t.keys("no such record", "Enter")
    screen = t.wait_text("Waiting for events…")
    assert "Filter no such record" in screen.splitlines()[-1]
    t.keys("/")
    t.wait_text("Filter output")
    t.keys("BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace",
           "BSpace", "BSpace", "BSpace", "BSpace", "Enter")
    t.wait_for(lambda s: "All events" in s and " DEBUG " in s, "every record again")

    t.keys("c")
    t.wait_text("Clear console events?")
    t.keys("y")
    t.wait_for(lambda s: "Waiting for events…" in s and "Clear console" not in s, "an empty console")
    t.keys("q")
    t.wait_text("Vesk - Logs")
    t.keys("q")
    t.assert_clean_exit()


@pytest.mark.parametrize("debug", [False, True], ids=["info", "debug"])
def test_dev_screen_and_its_timing_records(term_factory, tmp_path, debug):
    t = term_factory(review(tmp_path, "--dev", debug=debug))
    screen = t.wait_text("Child 1 of 100")
    lines = screen.splitlines()
    assert lines[0].lstrip().startswith("▼ Child 1 of 100")
    assert lines[1].startswith("    ▼ Child 1 of 100")
    assert lines[2].startswith("      Mauris congue orci sed quam pulvinar")
    t.keys("PageDown")
    t.keys("`")
    t.wait_text("Vesk - Debug console")
    t.keys("/")
    t.wait_text("Filter output")
    t.keys("Outer", "Enter")
    screen = t.wait_for(lambda s: "Filter Outer" in s.splitlines()[-1], "the timing records")
    # Every size request, layout and draw of the screen left its record.
    for step in ("required_size", "wrap_layout", "draw"):
        assert f"INFO  Outer {step}: " in screen, screen
    t.keys("`")
    t.wait_for(lambda s: "Debug console" not in s and "Child" in s, "the dev screen again")
    t.keys("q")  # q quits from the dev screen
    t.assert_clean_exit()


def test_the_wheel_scrolls_the_console(term_factory, tmp_path):
    t = term_factory(review(tmp_path, "--dev", debug=True))
    t.wait_text("Child 1 of 100")
    for _ in range(8):
        t.keys("PageDown")
    t.keys("`")
    t.wait_text("Vesk - Debug console")
    t.resize(120, 12)
    before = t.wait_for(lambda s: "▒" in s and len(s.splitlines()) <= 12, "a scrollbar")
    rows = [line[:100].rstrip() for line in list_rows(before)]
    t.wheel(True, rows[4])
    after = t.wait_for(lambda s: [line[:100].rstrip() for line in list_rows(s)][3] == rows[0],
                       "three rows up")
    assert [line[:100].rstrip() for line in list_rows(after)][3:] == rows[:-3]
    t.wheel(False, rows[1])
    t.wait_for(lambda s: [line[:100].rstrip() for line in list_rows(s)] == rows, "three rows down again")
    t.keys("q")
    t.wait_for(lambda s: "Debug console" not in s and "Child" in s, "the dev screen again")
    t.keys("q")
    t.assert_clean_exit()
