"""`vesk eval` and `vesk task eval` as a person uses them: with --yes and no terminal, and in
a pseudo-terminal answering the prompts. The example tasks run on the mock model; the logs
they write are read back through `vesk list`, and their samples through the companion
package."""

import json
import os
import re
import subprocess
import sys
import time

import pexpect
import pytest

from conftest import EXAMPLES, VESK, run_vesk, screen, spawn_vesk, vesk_env

DOWN = "\x1b[B"


def plain(stderr):
    """Text written without a terminal, its styles dropped."""
    return re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", stderr)


def read_logs(log_dir):
    """(task, model, status, number of samples, epochs of the samples, limit) of each log in
    `log_dir`, as the companion package lists and reads them."""
    script = """
import json, sys
from vesk_inspect.log import list_logs, read_eval_log
out = []
for info in list_logs(sys.argv[1], False):
    log = read_eval_log(info.name)
    out.append([log.eval.task, log.eval.model, log.status, len(log.samples),
                sorted({s.epoch for s in log.samples}), log.eval.config.get("limit")])
print(json.dumps(sorted(out)))
"""
    r = subprocess.run([sys.executable, "-c", script, str(log_dir)], env=vesk_env(), capture_output=True,
                       text=True, timeout=60)
    assert r.returncode == 0, r.stderr
    return [tuple(x) for x in json.loads(r.stdout)]


def vesk_list(log_dir):
    """(task, status, model) of each row of `vesk list --all`, shown on a terminal wide
    enough that no cell is cut."""
    child = pexpect.spawn(VESK, ["list", "--all", "--log-dir", str(log_dir)], env=vesk_env(),
                          dimensions=(40, 200), encoding="utf-8", timeout=60)
    child.expect(pexpect.EOF)
    child.close()
    assert child.exitstatus == 0, child.before
    lines = screen(child.before)
    header = [c.strip() for c in lines[1].split("│")[1:-1]]
    rows = []
    for line in lines[3:-1]:
        cells = dict(zip(header, (c.strip() for c in line.split("│")[1:-1])))
        rows.append((cells["Task"], cells["Status"], cells["Model"]))
    return sorted(rows)


def test_eval_two_tasks_two_models_writes_a_log_for_each(tmp_path):
    # A log directory that does not exist yet is created where it was named.
    r = run_vesk(["eval", "hello", "arithmetic", "nosuch", "-p", EXAMPLES, "-m", "mockllm/model", "-m", "mockllm/other",
                  "--limit", "1", "--epochs", "2", "--yes", "--log-dir", "new/logs"], tmp_path)
    assert r.returncode == 0, r.stderr
    assert r.stdout == ""
    text = plain(r.stderr)
    for part in ["Evaluate tasks", "Tasks:\n│  arithmetic\n│  hello", "Models:\n│  mockllm/model\n│  mockllm/other",
                 "Additional options:\n│  Sample limit: 1\n│  Epochs: 2", "└  Done"]:
        assert part in text, text
    assert "Continue?" not in text
    assert not (tmp_path / "logs").exists()
    assert vesk_list(tmp_path / "new" / "logs") == [
        (task, "success", model) for task in ("arithmetic", "hello") for model in ("mockllm/model", "mockllm/other")
    ]
    assert read_logs(tmp_path / "new" / "logs") == [
        (task, model, "success", 2, [1, 2], 1)
        for task in ("arithmetic", "hello") for model in ("mockllm/model", "mockllm/other")
    ]


def test_task_eval_one_task_with_the_model_from_the_environment(tmp_path):
    (tmp_path / "logs").mkdir()
    (tmp_path / "sub").mkdir()
    r = run_vesk(["task", "eval", "-p", os.path.join(EXAMPLES, "hello"), "-y", "-s", "1", "--shuffle"], tmp_path / "sub",
                 INSPECT_EVAL_MODEL="mockllm/model")
    assert r.returncode == 0, r.stderr
    text = plain(r.stderr)
    assert "Tasks:\n│  hello\n│\n◇  Model:\n│  mockllm/model\n│\n◇  Additional options:\n│  Samples: 1\n" in text, text
    # The nearest logs directory upward.
    assert read_logs(tmp_path / "logs") == [("hello", "mockllm/model", "success", 1, [1], None)]


@pytest.mark.parametrize(
    "args, env, status, stderr",
    [
        # Refused before anything is shown or asked.
        (["-l", "2", "-s", "1"], {}, 1, "--limit cannot be used with samples"),
        (["-l", "2", "-s", "1", "-s", "2", "--yes", "-m", "mockllm/model"], {}, 1,
         "--limit cannot be used with samples"),
        (["--yes"], {}, 1, None),
        (["nosuch", "other", "--yes"], {}, 1, None),
    ],
    ids=["limit-sample", "limit-samples-yes", "no-model", "no-task"],
)
def test_refusals(tmp_path, args, env, status, stderr):
    r = run_vesk(["eval", "-p", EXAMPLES, *args], tmp_path, **env)
    assert r.returncode == status
    if stderr is not None:
        assert r.stderr == stderr
    assert r.stdout == ""
    assert not (tmp_path / "logs").exists()


@pytest.mark.parametrize("args, message", [
    (["-m", "mockllm/m\udcff"], '--model is not valid UTF-8: "mockllm/m\ufffd"'),
    (["-m", "mockllm/model", "-T", "kind=\udcff"], '-T is not valid UTF-8: "kind=\ufffd"'),
    (["-m", "mockllm/model", "-s", "\udcff"], '--sample is not valid UTF-8: "\ufffd"'),
    (["-m", "mockllm/model", "--sandbox", "x\udcff"], '--sandbox is not valid UTF-8: "x\ufffd"'),
    (["-m", "mockllm/model", "-d", "\udcffd"], '--dataset is not valid UTF-8: "\ufffdd"'),
])
def test_text_that_is_not_utf8_is_refused_before_anything_runs(tmp_path, args, message):
    r = run_vesk(["eval", "hello", "-p", EXAMPLES, "--yes", *args], tmp_path)
    assert (r.returncode, r.stdout, r.stderr) == (1, "", message)
    assert os.listdir(tmp_path) == []


def test_the_nearest_logs_upward_is_used_whatever_the_bytes_of_its_path(tmp_path):
    project = tmp_path / "proj\udce9"
    (project / "logs").mkdir(parents=True)
    (project / "sub").mkdir()
    r = run_vesk(["eval", "hello", "-p", EXAMPLES, "--yes", "-m", "mockllm/model"], project / "sub")
    assert r.returncode == 0, r.stderr
    assert os.listdir(tmp_path) == ["proj\udce9"]
    assert sorted(os.listdir(project)) == ["logs", "sub"]
    assert len(os.listdir(project / "logs")) == 1
    r = run_vesk(["list"], project / "sub")
    assert (r.returncode, r.stderr) == (0, "")
    assert "hello" in r.stdout


def test_failures_end_with_the_error_closing_line(tmp_path):
    r = run_vesk(["eval", "-p", EXAMPLES, "--yes"], tmp_path)
    assert r.returncode == 1
    assert plain(r.stderr).endswith(
        "└  Error\n\nMissing required model\n\nSpecify --model or set VESK_MODEL or INSPECT_EVAL_MODEL.")
    r = run_vesk(["eval", "x", "y", "-p", EXAMPLES], tmp_path)
    assert r.returncode == 1
    assert "Cannot find tasks matching 'x y'\n\nTry 'vesk task list' for a list of available tasks." in r.stderr
    # A Python error from the evaluation: the closing line, then the traceback.
    r = run_vesk(["eval", "hello", "-p", EXAMPLES, "--yes", "-m", "mockllm/model", "-T", "nonsense"], tmp_path)
    assert r.returncode == 1
    assert "└  Error" in r.stderr
    assert "ValueError: Task argument 'nonsense' is not of the form NAME=VALUE." in r.stderr
    assert r.stderr.index("└  Error") < r.stderr.index("Traceback")


def finish(child, keys):
    """Types the keys, each once the screen has settled, and returns the exit status and the
    screen left behind."""
    for key in keys:
        time.sleep(0.4)
        child.send(key)
    child.expect(pexpect.EOF)
    child.close()
    return child.exitstatus, screen(child.logfile_read.getvalue())


def test_prompts_then_confirmation_declined_or_accepted(tmp_path):
    # Several tasks: all selected at the start; the model offered from VESK_MODEL.
    child = spawn_vesk(["eval", "-p", EXAMPLES, "-e", "3", "--shuffle", "--log-dir", "out"], tmp_path, cols=100,
                       VESK_MODEL="mockllm/model")
    status, shown = finish(child, ["\r", "\r", "n", "\r"])
    text = "\n".join(shown)
    assert status == 1, text
    assert "Additional options:\n│  Shuffle samples: yes\n│  Epochs: 3" in text
    assert "You are about to evaluate 3 tasks. Continue?\n│  No" in text
    assert shown[-1] == "└  Canceled"
    assert not (tmp_path / "out").exists()

    # One task named: asked about by its bare name; the confirmation starts on Yes.
    child = spawn_vesk(["task", "eval", "hello", "-p", EXAMPLES, "-m", "mockllm/model", "-l", "1", "--log-dir", "out"],
                       tmp_path, cols=100)
    child.expect("Continue")
    status, shown = finish(child, ["\r"])
    text = "\n".join(shown)
    assert status == 0, text
    assert "◇  Model:\n│  mockllm/model" in text
    assert "You are about to evaluate hello. Continue?\n│  Yes" in text
    assert shown[-1] == "└  Done"
    assert read_logs(tmp_path / "out") == [("hello", "mockllm/model", "success", 1, [1], 1)]


def test_a_model_typed_in_another_encoding_is_refused_until_corrected(tmp_path):
    child = spawn_vesk(["eval", "hello", "-p", EXAMPLES, "-l", "1", "--log-dir", "out"], tmp_path, cols=100)
    child.expect_exact("Model:")
    time.sleep(0.4)
    os.write(child.child_fd, b"mockllm/\xff\r")  # what a Latin-1 terminal sends for "ÿ"
    child.expect_exact("Not valid UTF-8 text")
    assert not (tmp_path / "out").exists()
    status, shown = finish(child, ["\x7f", "model\r", "\r"])
    text = "\n".join(shown)
    assert status == 0, text
    assert "◇  Model:\n│  mockllm/model" in text
    assert read_logs(tmp_path / "out") == [("hello", "mockllm/model", "success", 1, [1], 1)]
