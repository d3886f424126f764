"""The run and eval dialogs in a real terminal: what a task file, a file name or an option
holds is shown, never sent, and a signal from outside during a prompt gives the terminal
back."""

import io
import os
import re
import shlex
import signal
import time

import pexpect
import pytest

from conftest import EXAMPLES, VESK, screen, spawn_vesk, vesk_env

EVIL = "\x1b[2J\x1b]0;TITLE\x07"
# What a terminal acts on besides styles, cursor moves and erasing.
RAW_CONTROLS = ("\x07", "\x1b]", "\x1b[2J")

TASK = '''from inspect_ai import Task, task
from inspect_ai.dataset import Sample
from inspect_ai.scorer import includes
from inspect_ai.solver import generate


@task(name="\\x1b[2J\\x1b]0;TITLE\\x07evil")
def evil(x=""):
    """Evil \\x1b]0;DOCTITLE\\x07 task."""
    return Task(dataset=[Sample(input="hi", target="x")], solver=[generate()], scorer=includes())
'''

PLAIN = '''

@task
def plain():
    return Task(dataset=[Sample(input="hi", target="x")], solver=[generate()], scorer=includes())
'''

FILE_NAME = "a\x1b[2J\x1b]0;PWNED\x07.py"


@pytest.fixture
def tasks(tmp_path):
    """A folder with the crafted task alone, and one where a plain task is beside it."""
    one, two = tmp_path / "one", tmp_path / "two"
    one.mkdir()
    two.mkdir()
    (one / FILE_NAME).write_text(TASK)
    (two / FILE_NAME).write_text(TASK + PLAIN)
    return one, two


def finish(child):
    child.expect(pexpect.EOF)
    child.close()
    return child.logfile_read.getvalue()


def assert_nothing_raw(raw):
    for control in RAW_CONTROLS:
        assert control not in raw, (control, raw)


def test_options_and_task_texts_are_shown_not_sent(tasks, tmp_path):
    one, _ = tasks
    child = spawn_vesk(["run", "--path", str(one), "-i", "hi\x1b]0;I\x07", "--target", "\x1b[2Jt",
                        "-T", "x=\x1b]0;T\x07", "-t", "tag\x07", "--yes"], tmp_path,
                       VESK_MODEL="mockllm/model\x07")
    raw = finish(child)
    assert_nothing_raw(raw)
    lines = screen(raw)
    for expected in ["│  ␛[2J␛]0;TITLE␇evil", "│  Evil ␛]0;DOCTITLE␇ task.", "│  hi␛]0;I␇", "│  ␛[2Jt",
                     "│  mockllm/model␇", "│  Task args: x=␛]0;T␇", "│  Tags: tag␇"]:
        assert expected in lines, (expected, lines)
    # The spinner names the task too.
    assert "Running ␛[2J␛]0;TITLE␇evil" in raw

    child = spawn_vesk(["eval", "--path", str(one), "-m", "mockllm/model\x07", "-d", "d\x1b]0;D\x07",
                        "-s", "1\x07", "--yes"], tmp_path)
    raw = finish(child)
    assert_nothing_raw(raw)
    lines = screen(raw)
    for expected in ["│  ␛[2J␛]0;TITLE␇evil", "│  mockllm/model␇", "│  Dataset: d␛]0;D␇", "│  Samples: 1␇"]:
        assert expected in lines, (expected, lines)


def test_a_description_is_wrapped_as_it_is_shown(tmp_path):
    # Each C1 control is shown as six columns ("\\u{9b}"): the lines are measured as shown.
    (tmp_path / "wide.py").write_text(TASK.replace("Evil \\x1b]0;DOCTITLE\\x07 task.",
                                                   "Wide " + "\\x9b" * 30 + " task."))
    child = spawn_vesk(["run", "--path", str(tmp_path), "-i", "hi", "-m", "mockllm/model", "--yes"], tmp_path)
    lines = screen(finish(child))
    start = lines.index("├  Description:")
    described = lines[start + 1:lines.index("│", start)]
    assert "".join(l[len("│  "):] for l in described) == "Wide " + "\\u{9b}" * 30 + " task.", described
    assert max(len(l) for l in described) <= len("│  ") + 72, described


@pytest.mark.parametrize("command", ["run", "eval"])
def test_prompts_show_task_names_and_files(tasks, tmp_path, command):
    _, two = tasks
    child = spawn_vesk([command, "--path", str(two)], tmp_path, VESK_MODEL="mockllm/model")
    # The selection, with the file of the task under the cursor beside it.
    child.expect(r"a␛\[2J␛\]0;PWNED␇\.py\)")
    time.sleep(0.2)
    child.send("\r")
    if command == "run":
        child.expect("Ctrl-D to submit")
        child.send("hi\x04")
        child.expect("Target")
        time.sleep(0.2)
        child.send("\r")
    child.expect("Model")
    time.sleep(0.2)
    child.send("\r")
    child.expect("Continue")
    time.sleep(0.2)
    child.send("n")
    raw = finish(child)
    assert_nothing_raw(raw)
    lines = screen(raw)
    assert "│  ␛[2J␛]0;TITLE␇evil" in lines, lines
    if command == "run":
        assert "◇  You are about to run ␛[2J␛]0;TITLE␇evil. Continue?" in lines, lines


def children(pid):
    with open(f"/proc/{pid}/task/{pid}/children") as f:
        return [int(p) for p in f.read().split()]


@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGINT, signal.SIGHUP])
def test_signal_during_a_prompt_gives_the_terminal_back(sig, tmp_path):
    # A shell in the terminal runs vesk, then tells its status and the terminal's mode.
    script = f"{shlex.quote(VESK)} run --path {shlex.quote(EXAMPLES)}; echo STATUS=$?; stty -a"
    child = pexpect.spawn("sh", ["-c", script], cwd=str(tmp_path), env=vesk_env(), dimensions=(40, 200),
                          encoding="utf-8", timeout=60)
    child.logfile_read = io.StringIO()
    child.expect("Task:")
    child.expect("└")  # the selection is drawn, its cursor hidden
    time.sleep(0.3)
    (vesk,) = children(child.pid)
    drawn = len(child.logfile_read.getvalue())
    os.kill(vesk, sig)
    child.expect(r"STATUS=(\d+)")
    status = int(child.match.group(1))
    after = child.logfile_read.getvalue()[drawn:]
    child.expect(pexpect.EOF)
    modes = set(re.split(r"[\s;]+", child.before))
    assert {"echo", "icanon", "isig"} <= modes, child.before
    assert "\x1b[?25h" in after
    assert status == 128 + sig
