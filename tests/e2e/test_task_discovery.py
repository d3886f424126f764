"""Finding tasks and datasets in trees of the kinds people keep: pipes, links to devices,
sources the parser cannot take, very deep folders, names that are not UTF-8, folders that
cannot be read. The good entries are listed and usable; the odd ones are named on standard
error; nothing hangs."""

import json
import os
import re
import shutil
import subprocess
import sys
import textwrap

import pytest

from as_nobody import open_tmp, run_as_nobody  # noqa: F401 (a fixture)
from conftest import VESK, run_vesk, vesk_env

GOOD = '''
from inspect_ai import Task, task
from inspect_ai.dataset import Sample
from vesk_inspect.dataset import dataset

@task(description="works")
def good():
    return Task(dataset=[Sample(input="hi", target="model")])

@dataset
def rows():
    return [Sample(input="q", target="model", id="r1")]
'''


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(textwrap.dedent(text))


@pytest.fixture
def odd_tree(tmp_path):
    tree = os.path.join(str(tmp_path), "tree")
    write(os.path.join(tree, "good.py"), GOOD)
    os.mkfifo(os.path.join(tree, "pipe.py"))
    os.symlink("/dev/zero", os.path.join(tree, "zero.py"))
    os.symlink("/dev/tty", os.path.join(tree, "t.py"))
    write(os.path.join(tree, "long.py"), "x = " + "+".join(["1"] * 5000) + "\n")
    # Made and removed level by level: os.makedirs and shutil.rmtree recurse.
    levels = [os.path.join(tree, "deep")]
    levels += [os.path.join(levels[0], *["d"] * i) for i in range(1, 1101)]
    for path in levels:
        os.mkdir(path)
    write(os.path.join(levels[-1], "bottom.py"), "@task\ndef bottom(): pass\n")
    raw = os.fsencode(tree)
    os.mkdir(raw + b"/dir\xfe")
    for name in (b"/old\xff.py", b"/dir\xfe/inner.py"):
        with open(raw + name, "w") as f:
            f.write("@task\ndef odd(): pass\n")
    yield tmp_path
    os.remove(os.path.join(levels[-1], "bottom.py"))
    for path in reversed(levels):
        os.rmdir(path)


PASSED_OVER = ["tree/pipe.py': it is not a regular file", "tree/zero.py': it is not a regular file",
               "tree/t.py': it is not a regular file", "tree/old\\xff.py': its name is not valid UTF-8",
               "tree/dir\\xfe': its name is not valid UTF-8"]


@pytest.mark.parametrize("command, listed", [
    (["task", "list"], ["bottom", "good"]),
    (["dataset", "list"], ["rows"]),
])
def test_odd_tree_lists_its_good_entries_and_names_the_rest(odd_tree, command, listed):
    r = run_vesk([*command, "-p", "tree"], odd_tree, timeout=120)
    assert r.returncode == 0, r.stderr
    rows = [line.split("│")[1].strip() for line in r.stdout.splitlines() if line.startswith("│")]
    assert [re.sub(r"\x1b\[[0-9;]*m", "", c) for c in rows[1:]] == listed, r.stdout
    warnings = [line for line in r.stderr.splitlines() if "Skipped" in line]
    for part in PASSED_OVER:
        assert sum(part in w for w in warnings) == 1, (part, r.stderr)
    assert len(warnings) == len(PASSED_OVER), r.stderr
    assert "Traceback" not in r.stderr and "\udcff" not in r.stderr


def test_odd_tree_runs_and_evaluates_its_good_task(odd_tree):
    r = run_vesk(["run", "good", "-p", "tree", "-i", "hello", "-m", "mockllm/model", "--yes", "--log-dir", "run"],
                 odd_tree, timeout=120)
    assert r.returncode == 0, r.stderr
    assert "Default output from mockllm/model" in r.stdout + r.stderr
    r = run_vesk(["eval", "good", "-p", "tree", "-m", "mockllm/model", "-d", "rows", "--yes", "--log-dir", "logs"],
                 odd_tree, timeout=120)
    assert r.returncode == 0, r.stderr
    assert sample_ids(odd_tree / "logs") == [["r1"]]


def sample_ids(log_dir):
    """The sample IDs of each log in `log_dir`, sorted."""
    script = ("import json, sys\nfrom vesk_inspect.log import list_logs, read_eval_log\n"
              "print(json.dumps(sorted([s.id for s in read_eval_log(i.name).samples]"
              " for i in list_logs(sys.argv[1], False))))\n")
    r = subprocess.run([sys.executable, "-c", script, str(log_dir)], env=vesk_env(), capture_output=True,
                       text=True, timeout=60)
    assert r.returncode == 0, r.stderr
    return json.loads(r.stdout)


@pytest.mark.parametrize("command", [["task", "list"], ["dataset", "list"]])
def test_a_listing_along_a_search_path_that_names_nothing_is_an_error(tmp_path, command):
    write(str(tmp_path / "here" / "good.py"), GOOD)
    for path in ("no-such-dir", "here:no-such-dir"):
        r = run_vesk([*command, "-p", path], tmp_path)
        assert (r.returncode, r.stdout) == (1, ""), r.stderr
        assert r.stderr == "Search path 'no-such-dir' does not exist"


@pytest.mark.parametrize("command", [
    ["task", "info", "good"],
    ["run", "good", "-i", "x", "-m", "mockllm/model", "--yes", "--log-dir", "logs"],
    ["eval", "good", "-m", "mockllm/model", "--yes", "--log-dir", "logs"],
])
def test_a_search_path_that_names_nothing_is_named(tmp_path, command):
    write(str(tmp_path / "here" / "good.py"), GOOD)
    r = run_vesk([*command, "-p", "no-such-dir"], tmp_path)
    assert r.returncode == 1
    assert "Skipped 'no-such-dir': No such file or directory" in r.stderr
    assert "Cannot find tasks to run" in r.stderr
    # Beside a path that does name something, the rest is used.
    r = run_vesk([*command, "-p", "no-such-dir:here"], tmp_path)
    assert r.returncode == 0, r.stderr
    assert "Skipped 'no-such-dir': No such file or directory" in r.stderr


def test_eval_finds_a_dataset_that_dataset_list_finds_for_the_same_path(tmp_path):
    write(str(tmp_path / "project" / "tasks" / "t.py"), GOOD)
    write(str(tmp_path / "project" / "datasets" / "d.py"), '''
        from inspect_ai.dataset import Sample
        from vesk_inspect.dataset import dataset

        @dataset
        def extra():
            return [Sample(input="q", target="model", id="e1"), Sample(input="r", target="model", id="e2")]
    ''')
    (tmp_path / "elsewhere").mkdir()
    path = str(tmp_path / "project")
    r = run_vesk(["dataset", "list", "-p", path], tmp_path / "elsewhere")
    assert r.returncode == 0 and "extra" in r.stdout, r.stderr
    r = run_vesk(["eval", "good", "-p", path, "-d", "extra", "-s", "e2", "-m", "mockllm/model", "--yes",
                  "--log-dir", "logs"], tmp_path / "elsewhere")
    assert r.returncode == 0, r.stderr
    assert sample_ids(tmp_path / "elsewhere" / "logs") == [["e2"]]


def test_a_folder_that_cannot_be_read_is_named_and_the_rest_listed(open_tmp):
    write(os.path.join(open_tmp, "tree", "good.py"), GOOD)
    write(os.path.join(open_tmp, "tree", "locked", "hidden.py"), "@task\ndef hidden(): pass\n")
    os.chmod(os.path.join(open_tmp, "tree", "locked"), 0o700)  # root's alone
    r = run_as_nobody(["task", "list", "-p", "tree"], open_tmp)
    assert r.returncode == 0, r.stderr
    assert "good" in r.stdout and "hidden" not in r.stdout
    assert "Skipped 'tree/locked': cannot read the folder: Permission denied" in r.stderr
