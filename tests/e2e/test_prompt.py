"""The prompt library as a person meets it: prompt_demo runs in a pseudo-terminal, keys are
typed into it, and the screen it leaves behind is checked."""

import io
import os
import re
import subprocess
import time

import pexpect
import pytest

from conftest import PROGRAMS, screen, vesk_env

DEMO = str(PROGRAMS / "prompt_demo")
SGR = re.compile(r"\x1b\[[0-9;]*m")
ESC, CTRL_C, CTRL_D = "\x1b", "\x03", "\x04"
DOWN, UP = "\x1b[B", "\x1b[A"


def run(scenario, keys=(), env=None, settle=0.25):
    child = pexpect.spawn(DEMO, [scenario], env=env or vesk_env(), dimensions=(30, 100),
                          encoding="utf-8", timeout=10)
    time.sleep(settle)
    for key in keys:
        child.send(key)
        time.sleep(0.1)
    child.expect(pexpect.EOF)
    child.close()
    return child.exitstatus, child.before


def result(raw):
    found = re.findall(r"RESULT: (.*?)\r?\n", raw)
    return found[-1] if found else None


def test_message_and_closing_lines():
    status, raw = run("lines")
    assert status == 0
    assert screen(raw) == [
        "┌  Demo dialog",
        "│",
        "◇  Task:",
        "│  first",
        "│  second",
        "│",
        "●  Output:",
        "│",
        "│  hello",
        "│",
        "├  Description:",
        "│  some words",
        "│",
        "▲  ERROR: something failed",
        "│",
        "└  Done",
        "└  Canceled",
    ]
    # Bars in bright black, the title bold, the success text green, the cancelled text red.
    assert "\x1b[90m┌\x1b[39m  \x1b[1mDemo dialog\x1b[22m" in raw
    assert "\x1b[92mDone\x1b[39m" in raw
    assert "\x1b[90m└\x1b[39m  \x1b[31mCanceled\x1b[39m" in raw


@pytest.mark.parametrize("scenario,keys,answer,shown", [
    ("input", ["bob", "\r"], "[bob]", ["◇  Name:", "│  bob", "│"]),
    ("input", ["bobx", "\x7f", "\x1b[D", "\x1b[D", "i", "\r"], "[biob]", ["◇  Name:", "│  biob", "│"]),
    ("input", ["日本", "\x7f", "\r"], "[日]", ["◇  Name:", "│  日", "│"]),
    # The default input is accepted as it stands, or edited away to an empty answer.
    ("optional", ["\r"], "[None ]", ["◇  Target (optional):", "│  None", "│"]),
    ("optional", ["\x7f" * 5, "\r"], "[]", ["◇  Target (optional):", "│", "│"]),
    ("multiline", ["one\rtwo", CTRL_D], "[one\\ntwo]", ["◇  Input:", "│  one", "│  two", "│"]),
    ("select", [DOWN, "\r"], "[beta]", ["◇  Task:", "│  beta", "│"]),
    ("select", [UP, "\r"], "[gamma]", ["◇  Task:", "│  gamma", "│"]),
    # Every item starts selected; Space takes one out.
    ("multiselect", [" ", "\r"], "[beta,gamma]", ["◇  Tasks:", "│  beta", "│  gamma", "│"]),
    ("multiselect", ["\r"], "[alpha,beta,gamma]", ["◇  Tasks:", "│  alpha", "│  beta", "│  gamma", "│"]),
    ("confirm-yes", ["\r"], "yes", ["◇  You are about to run demo. Continue?", "│  Yes", "│"]),
    ("confirm-no", ["\r"], "no", ["◇  You are about to run demo. Continue?", "│  No", "│"]),
    ("confirm-no", ["\x1b[D", "\r"], "yes", ["◇  You are about to run demo. Continue?", "│  Yes", "│"]),
    ("confirm-no", ["y"], "yes", ["◇  You are about to run demo. Continue?", "│  Yes", "│"]),
])
def test_answers(scenario, keys, answer, shown):
    status, raw = run(scenario, keys)
    assert status == 0
    assert result(raw) == answer
    # The submitted prompt replaces its active drawing in place.
    assert screen(raw)[:-1] == shown


def test_active_prompts_show_choices_and_placeholder():
    child = pexpect.spawn(DEMO, ["select"], env=vesk_env(), dimensions=(30, 100), encoding="utf-8")
    child.expect("gamma")
    time.sleep(0.1)
    child.send(DOWN)
    child.expect(r"tasks/b\.py[\s\S]*└")
    drawn = screen(child.before + child.after)
    assert drawn == ["◆  Task:", "│  ○ alpha", "│  ● beta (tasks/b.py)", "│  ○ gamma", "└"]
    child.send("\r")
    child.expect(pexpect.EOF)

    child = pexpect.spawn(DEMO, ["multiline"], env=vesk_env(), dimensions=(30, 100), encoding="utf-8")
    child.expect("Ctrl-D to submit")
    assert screen(child.before + child.after) == ["◆  Input:", "│  a: first", "│  b: second", "└  Ctrl-D to submit"]
    child.send(CTRL_C)
    child.expect(pexpect.EOF)


def test_keys_typed_ahead_reach_the_next_prompt():
    # Both answers arrive before the second prompt has started.
    status, raw = run("sequence", ["ann\ry"])
    assert status == 0
    assert re.findall(r"RESULT: (.*?)\r?\n", raw) == ["[ann]", "yes"]
    assert screen(raw)[:3] == ["◇  Name:", "│  ann", "│"]


def test_long_selection_scrolls_within_the_terminal():
    child = pexpect.spawn(DEMO, ["long-select"], env=vesk_env(), dimensions=(12, 80), encoding="utf-8")
    time.sleep(0.25)
    for key in [UP, UP, DOWN, "\r"]:
        child.send(key)
        time.sleep(0.1)
    child.expect(pexpect.EOF)
    child.close()
    raw = child.before
    assert result(raw) == "[item40]"
    # Every drawing fits the 12 rows, so that it can be drawn again in place.
    for drawing in raw.split("\x1b[J")[1:]:
        assert drawing.count("\n") <= 12
    assert "item40" in raw.split("\x1b[J")[2]
    assert screen(raw)[:3] == ["◇  Pick:", "│  item40", "│"]


def test_required_answer_is_asked_again():
    status, raw = run("input", ["\r", "x", "\r"])
    assert "└  Please enter a value" in SGR.sub("", raw)
    assert status == 0 and result(raw) == "[x]"


# Bytes that are not UTF-8, as a terminal set to Latin-1 sends them for "ÿ" and for "é" (which
# reads as the first of three bytes of a UTF-8 character: the keys after it stay keys).
@pytest.mark.parametrize("byte", [b"\xff", b"\xe9"], ids=["ff", "e9"])
def test_an_answer_that_is_not_utf8_is_refused_and_can_be_corrected(byte):
    child = pexpect.spawn(DEMO, ["input"], env=vesk_env(), dimensions=(30, 100), encoding="utf-8", timeout=10)
    child.logfile_read = io.StringIO()
    child.expect("your name")
    for key in (b"a", byte, b"b", b"\r"):
        time.sleep(0.1)
        os.write(child.child_fd, key)
    child.expect_exact("Not valid UTF-8 text")
    for key in ("\x1b[D", "\x7f", "\r"):
        time.sleep(0.1)
        child.send(key)
    child.expect(pexpect.EOF)
    child.close()
    raw = child.logfile_read.getvalue()
    assert child.exitstatus == 0
    assert result(raw) == "[ab]"
    assert screen(raw)[:-1] == ["◇  Name:", "│  ab", "│"]


@pytest.mark.parametrize("scenario", ["input", "multiline", "select", "multiselect", "confirm-yes"])
@pytest.mark.parametrize("key", [ESC, CTRL_C])
def test_cancel(scenario, key):
    status, raw = run(scenario, ["x", key] if scenario.endswith("input") else [key])
    assert status == 1
    assert result(raw) == "interrupted"
    shown = screen(raw)
    assert shown[0].startswith("■  ")
    assert shown[-3:-1] == ["│", "└  Canceled"]
    # The cancelled footer is red; typed text is dim and not struck through.
    assert "\x1b[31m│\n└  Canceled\x1b[39m" in raw.replace("\r\n", "\n")
    assert "\x1b[9m" not in raw


@pytest.mark.parametrize("scenario,keys", [
    ("lines", []),
    ("input", ["ab", "\r"]),
    ("select", [DOWN, "\r"]),
    ("confirm-yes", [ESC]),
    ("spinner", []),
])
@pytest.mark.parametrize("switch", [{"NO_COLOR": "1"}, {"TERM": "dumb"}, {"CLICOLOR": "0"}])
def test_colours_off_write_no_styles(scenario, keys, switch):
    _, raw = run(scenario, keys, env=vesk_env(**switch))
    assert not SGR.search(raw), repr(raw)


def test_colour_forced_without_terminal_on_stdout():
    out = subprocess.run([DEMO, "lines"], capture_output=True, text=True,
                         env=vesk_env(CLICOLOR_FORCE="1"), timeout=10)
    assert "\x1b[92mDone" in out.stderr
    out = subprocess.run([DEMO, "lines"], capture_output=True, text=True, env=vesk_env(), timeout=10)
    assert not SGR.search(out.stderr)


def test_plain_glyphs_without_unicode():
    status, raw = run("input", ["x", ESC], env=vesk_env(LANG="C"))
    assert status == 1
    assert screen(raw)[-3:-1] == ["|", "—  Canceled"]
    _, raw = run("lines", env=vesk_env(LANG="C"))
    assert screen(raw)[:2] == ["T  Demo dialog", "|"]


def test_prompt_without_terminal_fails_at_once():
    start = time.monotonic()
    out = subprocess.run([DEMO, "input"], stdin=subprocess.DEVNULL, capture_output=True,
                         text=True, env=vesk_env(), timeout=10)
    assert time.monotonic() - start < 5
    assert out.returncode == 1
    assert "RESULT: error: cannot prompt for input: standard input is not a terminal" in out.stdout


def test_spinner_turns_and_clears():
    status, raw = run("spinner")
    assert status == 0
    frames = re.findall(r"\x1b\[2K(?:\x1b\[35m)?(.)(?:\x1b\[39m)?  Finding tasks", raw)
    assert 3 <= len(frames) <= 8
    assert "".join(frames) == "⠋⠙⠚⠒⠂⠂⠒⠲⠴⠦⠖⠒⠐⠐⠒⠓"[:len(frames)]
    # Cleared leaves no line behind; stopped leaves the finishing frame and its message.
    assert screen(raw) == ["◇  after clear", "│", "⠋  Finished", "│"]


def test_spinner_dropped_keeps_its_line():
    status, raw = run("spinner-dropped")
    assert status == 1
    shown = screen(raw)
    assert shown[-2].endswith("  Loading log information")
    assert shown[-1] == "└  Error"


# What a terminal acts on besides styles, cursor moves and erasing: a bell, an operating system
# command (window title), clearing the whole screen.
RAW_CONTROLS = ("\x07", "\x1b]", "\x1b[2J")


def test_texts_with_controls_are_shown_not_sent():
    # A selection of several, one of one, a confirmation and an input; then "a" and a C1
    # control typed into the input.
    child = pexpect.spawn(DEMO, ["controls"], env=vesk_env(), dimensions=(30, 100), encoding="utf-8", timeout=10)
    child.logfile_read = io.StringIO()
    child.expect("└")
    drawn = screen(child.before + child.after)
    assert drawn[:3] == ["◆  Tasks ␛[2J␛]0;TITLE␇:", "│  ◼ alpha␛[2J␛]0;TITLE␇ (tasks/a␛[2J␛]0;TITLE␇.py)",
                         "│  ◻ beta␛[2J␛]0;TITLE␇"]
    for keys in ("\r", "\r", "\r", "a\u0085"):
        time.sleep(0.2)
        child.send(keys)
    time.sleep(0.3)
    child.send("\r")
    child.expect(pexpect.EOF)
    raw = child.logfile_read.getvalue()
    assert result(raw) == "[a\u0085]"  # the answer as typed
    assert screen(raw) == [
        "◇  Tasks ␛[2J␛]0;TITLE␇:", "│  alpha␛[2J␛]0;TITLE␇", "│",
        "◇  Task ␛[2J␛]0;TITLE␇:", "│  alpha␛[2J␛]0;TITLE␇", "│",
        "◇  You are about to run ␛[2J␛]0;TITLE␇. Continue?", "│  Yes", "│",
        "◇  Input ␛[2J␛]0;TITLE␇:", "│  a\\u{85}", "│",
        "RESULT: [a\u0085]",
    ]
    before_answer = raw[:raw.rindex("RESULT")]
    for control in RAW_CONTROLS:
        assert control not in before_answer
    # The cursor stood after the control as shown: the gutter, "a" and "\u{85}".
    assert "\x1b[10C" in before_answer


def test_placeholder_with_controls_is_shown_not_sent():
    child = pexpect.spawn(DEMO, ["controls"], env=vesk_env(), dimensions=(30, 100), encoding="utf-8", timeout=10)
    for _ in range(3):
        child.expect("└")
        time.sleep(0.2)
        child.send("\r")
    child.expect(r"say ␛\[2J␛\]0;TITLE␇")
    seen = child.before + child.after
    assert not any(control in seen for control in RAW_CONTROLS)
    child.send(CTRL_C)
    child.expect(pexpect.EOF)


def test_prompt_leaves_signals_of_others_alone_and_puts_back_its_own():
    child = pexpect.spawn(DEMO, ["handlers"], env=vesk_env(), dimensions=(30, 100), encoding="utf-8", timeout=10)
    child.expect("Sure")
    time.sleep(0.2)
    child.kill(1)  # SIGHUP, ignored by the program: the prompt goes on
    time.sleep(0.2)
    child.send("y")
    child.expect(pexpect.EOF)
    child.close()
    assert result(child.before) == "term own, hup ignored, int default"
    assert child.exitstatus == 0
