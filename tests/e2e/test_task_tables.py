"""`task list`, `task info`, `dataset list` and `dataset create` with their output piped: the
tables are fitted to 60 columns and keep their styles."""

import re
import textwrap
import unicodedata

import pytest

from conftest import EXAMPLES, run_vesk

DIM, UNDIM, YELLOW, NOCOLOR = "\x1b[2m", "\x1b[22m", "\x1b[93m", "\x1b[39m"
SGR = re.compile(r"\x1b\[[0-9;]*m")


def width(line):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in SGR.sub("", line))


def cells(line):
    return [c.strip() for c in line.split("│")[1:-1]]


def write(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(textwrap.dedent(text))


TASK = '''
from inspect_ai import Task, task

@task{args}
def {name}():
    return Task(dataset=[])
'''

LONG = "A description long enough that the table has to give way to it"


def test_task_list_sorted_styled_and_cut_to_60_columns(tmp_path):
    # Discovered (by file) as b, a, task2, task, B, a.
    write(tmp_path, {
        "t/1.py": TASK.format(name="b", args="(description=3)"),
        "t/2.py": TASK.format(name="a", args=f"(description={LONG!r})"),
        "t/3.py": TASK.format(name="task2", args=""),
        "t/4.py": TASK.format(name="task", args=""),
        "t/5.py": TASK.format(name="B", args=""),
        "t/6.py": TASK.format(name="a", args=""),
    })
    r = run_vesk(["task", "list", "-p", "t"], tmp_path)
    assert (r.returncode, r.stderr) == (0, "")
    lines = r.stdout.split("\n")
    assert lines[-1] == "" and lines[-2].startswith("╰")
    lines = lines[:-1]
    assert lines[0].startswith("╭") and lines[2].startswith("├")
    assert all(width(l) == 60 for l in lines), r.stdout
    assert cells(lines[1]) == [DIM + "Task" + UNDIM, DIM + "Description" + UNDIM, DIM + "Source" + UNDIM]
    rows = [cells(l) for l in lines[3:-1]]
    assert [name for name, _, _ in rows] == [YELLOW + n + NOCOLOR for n in ["B", "a", "a", "b", "task", "task2"]]
    assert [src for _, _, src in rows] == [DIM + f"t/{n}.py" + UNDIM for n in [5, 2, 6, 1, 4, 3]]
    descriptions = [d for _, d, _ in rows]
    assert descriptions[3] == "3"
    assert descriptions[1].endswith("…") and LONG.startswith(descriptions[1][:-1])
    assert descriptions[0] == descriptions[2] == ""


def test_nothing_found(tmp_path):
    (tmp_path / "empty").mkdir()
    assert run_vesk(["task", "list", "-p", "empty"], tmp_path).stdout == "No tasks found\n"
    r = run_vesk(["dataset", "list"], tmp_path, TASKPATH="empty")
    assert (r.returncode, r.stdout, r.stderr) == (0, "No datasets found\n", "")


def test_task_info_of_a_documented_task(tmp_path):
    r = run_vesk(["task", "info", "hello", "-p", "hello"], EXAMPLES)
    assert (r.returncode, r.stderr) == (0, "")
    lines = r.stdout.split("\n")
    assert lines[-1] == ""
    assert [SGR.sub("", l) for l in lines[:-1]] == [
        "Name         hello",
        "Source       hello/hello.py",
        "Description  Say hello and expect a friendly answer.",
        "",
        "Input        greeting What to say to the model.",
        "",
        "Output       A word the answer should contain.",
    ]
    assert lines[0] == DIM + "Name" + UNDIM + "         hello"


def test_task_info_wraps_and_falls_back_to_the_description(tmp_path):
    write(tmp_path, {
        "t/plain.py": TASK.format(name="plain", args=f"(description={LONG + ', and then some more words'!r})"),
    })
    r = run_vesk(["task", "info", "plain", "-p", "t"], tmp_path)
    assert r.returncode == 0, r.stderr
    assert [SGR.sub("", l) for l in r.stdout.splitlines()] == [
        "Name         plain",
        "Source       t/plain.py",
        "Description  A description long enough that the table has to",
        "             give way to it, and then some more words",
    ]
    r = run_vesk(["task", "info", "t/plain.py@plain", "-p", "t"], tmp_path)
    assert r.returncode == 1
    assert r.stdout == ""
    assert r.stderr == ("Cannot find task 't/plain.py@plain'\n\n"
                        "Try 'vesk task list' for a list of available tasks.")


DATASET = '''
from vesk_inspect.dataset import dataset

@dataset{args}
def {name}():
    return []
'''


def test_dataset_list_in_discovery_order(tmp_path):
    write(tmp_path, {
        "d/1.py": DATASET.format(name="b", args="(description=3)"),
        "d/2.py": DATASET.format(name="a", args="(description=None)"),
        "d/3.py": DATASET.format(name="c", args=f"(description={LONG!r})"),
        "d/4.py": DATASET.format(name="bare", args=""),
    })
    # TASKPATH is the search path; --path wins over it.
    for args, env in [([], {"TASKPATH": "d"}), (["-p", "d"], {"TASKPATH": "nowhere"})]:
        r = run_vesk(["dataset", "list", *args], tmp_path, **env)
        assert (r.returncode, r.stderr) == (0, "")
        lines = r.stdout.splitlines()
        assert all(width(l) == 60 for l in lines), r.stdout
        assert cells(lines[1]) == [DIM + "Dataset" + UNDIM, DIM + "Description" + UNDIM, DIM + "Source" + UNDIM]
        rows = [cells(l) for l in lines[3:-1]]
        assert [n for n, _, _ in rows] == [YELLOW + n + NOCOLOR for n in ["b", "a", "c", "bare"]]
        assert [d for _, d, _ in rows][:2] == ["3", "None"]
        assert rows[2][1].endswith("…") and rows[3][1] == ""
        assert rows[0][2] == DIM + "d/1.py" + UNDIM


@pytest.mark.parametrize(
    "args, status, stdout, stderr",
    [
        (["-p", "hello"], 0, 'TODO something with TaskInfo { file: "hello/hello.py", name: "hello", attribs: {',
         "Task:\n│  hello"),
        (["-p", "hello", "--yes", "-t", "hello"], 0, "TODO something with TaskInfo {", "Task:\n│  hello"),
        (["--yes"], 1, "", "Found multiple tasks\n\nSpecify one of: arithmetic, hello, calculator"),
        (["-t", "nosuch"], 1, "",
         "Cannot find task 'nosuch'\n\nTry 'vesk task list' for a list of available tasks."),
    ],
)
def test_dataset_create_names_the_chosen_task(args, status, stdout, stderr):
    r = run_vesk(["dataset", "create", *args], EXAMPLES)
    assert r.returncode == status, r.stderr
    assert r.stdout.startswith(stdout)
    assert stderr in SGR.sub("", r.stderr)
    if stdout:
        assert r.stdout.count("\n") == r.stdout.endswith("\n") == 1
