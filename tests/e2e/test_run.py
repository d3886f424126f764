"""`vesk run` and `vesk task run` as a person uses them: in a pseudo-terminal, answering the
prompts, and with --yes and --input without any terminal. Tasks run on the mock model."""

import glob
import json
import os
import subprocess
import sys
import textwrap
import time

import pexpect
import pytest

from as_nobody import open_tmp, run_as_nobody  # noqa: F401 (a fixture)
from conftest import run_vesk, screen, spawn_vesk, vesk_env

ESC, CTRL_C, CTRL_D = "\x1b", "\x03", "\x04"
DOWN, LEFT = "\x1b[B", "\x1b[D"
MOCK = "Default output from mockllm/model"

TASKS = {
    "tasks/alpha.py": '''
        from inspect_ai import Task, task
        from inspect_ai.dataset import Sample
        from inspect_ai.scorer import includes
        from inspect_ai.solver import generate


        @task
        def alpha(level: int = 1, style: str = "plain"):
            """Answer a question.

            Args:
                question: The question to ask.

            Returns:
                The expected answer.
            """
            return Task(dataset=[Sample(input="x")], solver=generate(), scorer=includes())
        ''',
    "tasks/beta.py": '''
        from inspect_ai import Task, task
        from inspect_ai.dataset import Sample
        from inspect_ai.scorer import includes
        from inspect_ai.solver import generate


        @task(description="The second task")
        def beta():
            return Task(dataset=[Sample(input="x")], solver=generate(), scorer=includes())
        ''',
    # A task with its own model, whose answer holds content parts, scored twice.
    "special/parts.py": '''
        from inspect_ai import Task, task
        from inspect_ai.dataset import Sample
        from inspect_ai.model import (ChatCompletionChoice, ChatMessageAssistant, ContentImage,
                                      ContentReasoning, ContentText, ModelOutput, get_model)
        from inspect_ai.scorer import exact, includes
        from inspect_ai.solver import generate


        @task
        def parts():
            answer = ModelOutput(model="model", choices=[ChatCompletionChoice(
                message=ChatMessageAssistant(content=[
                    ContentReasoning(reasoning="secret thoughts", redacted=True),
                    ContentImage(image="cat.png", detail="low"),
                    ContentText(text="The answer is 42"),
                ]),
                stop_reason="stop")])
            return Task(dataset=[Sample(input="x")], solver=generate(), scorer=[includes(), exact()],
                        model=get_model("mockllm/model", custom_outputs=[answer]))


        @task
        def empty():
            return Task(dataset=[Sample(input="x")], solver=generate(),
                        model=get_model("mockllm/model",
                                        custom_outputs=[ModelOutput(model="model", choices=[])]))
        ''',
    "special/failing.py": '''
        from inspect_ai import Task, task
        from inspect_ai.dataset import Sample
        from inspect_ai.solver import solver


        @solver
        def broken():
            async def solve(state, generate):
                raise RuntimeError("the solver broke")
            return solve


        @task
        def failing():
            return Task(dataset=[Sample(input="x")], solver=broken())
        ''',
    # Changes the log that the companion's run_task returns, as VESK_TEST_LOG asks.
    "hook/sitecustomize.py": '''
        import os

        import vesk_inspect.task as _task

        _real = _task.run_task


        def run_task(*args):
            result = _real(*args)
            mode = os.environ.get("VESK_TEST_LOG")
            if mode == "nosample":
                result.log.samples = []
            elif mode == "noerror":
                result.log.status = "error"
                result.log.error = None
            elif mode == "cancelled":
                result.log.status = "cancelled"
            return result


        _task.run_task = run_task
        ''',
}


@pytest.fixture
def work(tmp_path):
    for name, text in TASKS.items():
        path = tmp_path / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(textwrap.dedent(text))
    return tmp_path


def environ(work, hook=False, **extra):
    """The test environment with the logs under `work` (and the run hook importable)."""
    env = vesk_env(INSPECT_LOG_DIR=str(work / "logs"))
    if hook:
        env["PYTHONPATH"] = f"{work / 'hook'}:{env['PYTHONPATH']}"
    env.update(extra)
    return env


def run(work, *args, hook=False, **env):
    """vesk without a terminal; its status, standard output and standard error."""
    r = run_vesk(args, work, env=environ(work, hook, **env))
    return r.returncode, r.stdout, r.stderr


def plain(text):
    """The lines written without a terminal, blanks at their ends dropped."""
    return [line.rstrip() for line in text.rstrip("\n").split("\n")]


def logs(directory):
    return glob.glob(os.path.join(directory, "*.eval")) + glob.glob(os.path.join(directory, "*.json"))


# ---- without a terminal ---------------------------------------------------------------------------


def test_yes_runs_the_only_task_without_prompts(work):
    status, out, err = run(work, "run", "--path", "tasks/beta.py", "--yes", "-i", "Hi\nthere",
                           "-m", "mockllm/model")
    assert status == 0, err
    assert out == ""
    assert plain(err) == [
        "┌  Run task",
        "│",
        "◇  Task:",
        "│  beta",
        "│",
        "├  Description:",
        "│  The second task",
        "│",
        "◇  Input:",
        "│  Hi",
        "│  there",
        "│",
        "◇  Target:",
        "│  None",
        "│",
        "◇  Model:",
        "│  mockllm/model",
        "│",
        "●  Output:",
        "│",
        f"│  {MOCK}",
        "│",
        "└  Done",
    ]
    assert len(logs(work / "logs")) == 1


@pytest.mark.parametrize("args, score_lines", [
    # The target is the option's text; the answer contains "mockllm".
    (["--target", "mockllm"], ["Correct", MOCK]),
    (["--target", "nothing like it"], ["Incorrect", MOCK]),
])
def test_target_and_score_give_score_lines(work, args, score_lines):
    status, _, err = run(work, "task", "run", "alpha", "--path", "tasks", "-y", "-i", "q",
                         "-m", "mockllm/model", *args, "-T", "level=2", "-T", "style=x", "-t", "demo")
    lines = plain(err)
    assert status == 0, err
    assert lines[lines.index("◇  Additional options:"):][:3] == [
        "◇  Additional options:", "│  Task args: level=2, style=x", "│  Tags: demo"]
    at = lines.index("├  Score:")
    assert lines[at + 1:at + 5] == ["│", *[f"│  {s}" for s in score_lines], "│"]
    assert lines[-1] == "└  Done"


def test_score_without_target_is_announced(work):
    status, _, err = run(work, "run", "alpha", "--path", "tasks", "-y", "-i", "q",
                         "-m", "mockllm/model", "--score")
    lines = plain(err)
    assert status == 0, err
    assert lines[lines.index("◇  Additional options:") + 1] == "│  Output will be scored"
    assert "│  Correct" in lines


def test_content_parts_two_scores_and_the_tasks_own_model(work):
    status, _, err = run(work, "run", "parts", "--path", "special", "-y", "-i", "q",
                         "--target", "The answer is 42")
    assert status == 0, err
    lines = plain(err)
    assert "◇  Model:" not in lines
    at = lines.index("●  Output:")
    assert lines[at:at + 11] == [
        "●  Output:",
        "│",
        "│  Reasoning",
        "│  reasoning: [REDACTED]",
        "│",
        "│  Image",
        "│  image: cat.png",
        "│  detail: low",
        "│",
        "│  The answer is 42",
        "│",
    ]
    at = lines.index("├  Score:")
    # Two scores, both correct, each followed by its explanation, a blank line between them.
    assert lines[at + 1:at + 8] == ["│", "│  Correct", "│  The answer is 42", "│", "│  Correct",
                                    "│  The answer is 42", "│"]


@pytest.mark.parametrize("args, hook_mode, message, status_code, closing", [
    (["empty"], None,
     "▲  ERROR: model returned an empty response - does the solver call generate()?", 0, "└  Done"),
    (["failing", "-m", "mockllm/model"], None, "▲  RuntimeError(the solver broke)", 1, "└  Error"),
    (["empty", "-m", "mockllm/model"], "cancelled", "▲  Unexpected log status: cancelled", 1, "└  Error"),
    (["empty", "-m", "mockllm/model"], "noerror",
     "▲  The run failed, but its log holds no error message.", 1, "└  Error"),
])
def test_log_outcomes(work, args, hook_mode, message, status_code, closing):
    extra = {"VESK_TEST_LOG": hook_mode} if hook_mode else {}
    status, _, err = run(work, "run", *args, "--path", "special", "-y", "-i", "q",
                         hook=bool(hook_mode), **extra)
    lines = plain(err)
    assert status == status_code, err
    assert message in lines
    assert lines[-1] == closing


def test_a_log_without_samples_ends_with_a_message(work):
    status, _, err = run(work, "run", "empty", "--path", "special", "-y", "-i", "q", "-m", "mockllm/model",
                         hook=True, VESK_TEST_LOG="nosample")
    assert status == 1
    assert err.endswith("└  Error\n\nThe log of the run has no samples")


def test_openai_model_without_its_package(work):
    status, out, err = run(work, "run", "beta", "--path", "tasks", "-y", "-i", "q", "-m", "openai/gpt-4o")
    assert status == 1
    assert out == ""
    assert err.endswith(
        "└  Error\n\n"
        "Missing required package for OpenAI API\n\n"
        "Task model requires the openai Python package. Install it by\n"
        "running 'uv pip install openai'.")
    assert "Traceback" not in err


def test_no_model_anywhere(work):
    status, _, err = run(work, "run", "beta", "--path", "tasks", "-y", "-i", "q")
    assert status == 1
    assert "◇  Model:" not in plain(err)
    assert err.endswith("└  Error\n\nMissing required model\n\n"
                        "Specify --model or set VESK_MODEL or INSPECT_EVAL_MODEL.")


@pytest.mark.parametrize("args, message", [
    (["--yes"], "--input required with --yes"),
    (["-y", "-m", "x/y", "--path", "nowhere"], "--input required with --yes"),
])
def test_yes_without_input_fails_at_once(work, args, message):
    status, out, err = run(work, "run", *args)
    assert (status, out, err) == (1, "", message)


@pytest.mark.parametrize("args, message", [
    (["-i", "a\udcff"], '--input is not valid UTF-8: "a\ufffd"'),
    (["-i", "q", "--target", "\udcffb"], '--target is not valid UTF-8: "\ufffdb"'),
    (["-i", "q", "-T", "style=\udcff"], '-T is not valid UTF-8: "style=\ufffd"'),
])
def test_text_that_is_not_utf8_is_refused_before_the_run(work, args, message):
    status, out, err = run(work, "run", "alpha", "--path", "tasks", "-y", "-m", "mockllm/model", *args)
    assert (status, out, err) == (1, "", message)
    assert not (work / "logs").exists()


@pytest.mark.parametrize("args, message", [
    (["--path", "tasks"], "Found multiple tasks\n\nSpecify one of: alpha, beta"),
    (["gamma", "--path", "tasks"],
     "Cannot find task 'gamma'\n\nTry 'vesk task list' for a list of available tasks."),
    (["alpha", "--path", "nowhere"], "Cannot find tasks to run"),
])
def test_selection_errors(work, args, message):
    status, _, err = run(work, "run", *args, "-y", "-i", "q", "-m", "mockllm/model")
    assert status == 1
    assert err.endswith("└  Error\n\n" + message)


def test_model_from_the_environment_and_tasks_from_taskpath(work):
    status, _, err = run(work, "run", "alpha", "-y", "-i", "q", TASKPATH="nowhere:tasks",
                         VESK_MODEL="mockllm/model", INSPECT_EVAL_MODEL="openai/gpt-4o")
    assert status == 0, err
    lines = plain(err)
    assert lines[lines.index("◇  Model:") + 1] == "│  mockllm/model"


def test_a_named_log_dir_that_does_not_exist_yet_receives_the_log(work):
    status, _, err = run(work, "run", "beta", "--path", "tasks", "-y", "-i", "q", "-m", "mockllm/model",
                         "--log-dir", "new/logs")
    assert status == 0, err
    assert len(logs(work / "new" / "logs")) == 1
    assert not os.path.exists(work / "logs")

    # The same for INSPECT_LOG_DIR.
    status, _, err = run(work, "run", "beta", "--path", "tasks", "-y", "-i", "q", "-m", "mockllm/model",
                         INSPECT_LOG_DIR=str(work / "from-env"))
    assert status == 0, err
    assert len(logs(work / "from-env")) == 1


@pytest.mark.parametrize("exists", [True, False], ids=["existing", "new"])
def test_a_log_dir_whose_path_is_not_utf8_is_the_one_used(work, exists):
    named = work / "nd\udcff"
    if exists:
        named.mkdir()
    before = set(os.listdir(work))
    status, _, err = run(work, "run", "beta", "--path", "tasks", "-y", "-i", "q", "-m", "mockllm/model",
                         "--log-dir", "nd\udcff")
    assert status == 0, err
    assert len(logs(named)) == 1
    assert set(os.listdir(work)) - before == (set() if exists else {"nd\udcff"})
    # The log commands find it there too.
    status, out, err = run(work, "list", "--log-dir", "nd\udcff")
    assert (status, err) == (0, ""), err
    assert "beta" in out


@pytest.mark.parametrize("command", ["run", "eval"])
@pytest.mark.parametrize("variable, profile", [
    ("INSPECT_LOG_DIR", False),
    ("VESK_LOG", False),
    # The profile's log_dir leaves a variable that is set alone, whatever its bytes.
    ("INSPECT_LOG_DIR", True),
])
def test_a_log_dir_variable_whose_path_is_not_utf8_is_the_one_used(work, command, variable, profile):
    named = work / "nd\udcff"
    named.mkdir()
    env = {variable: "nd\udcff"}
    if profile:
        (work / "vesk.toml").write_text('[profiles.dev]\nlog_dir = "logs/dev"\n')
        env["VESK_PROFILE"] = "dev"
    args = [command, "beta", "--path", "tasks", "-y", "-m", "mockllm/model"]
    if command == "run":
        args += ["-i", "q"]
    r = run_vesk(args, work, env)
    assert r.returncode == 0, r.stderr
    assert len(logs(named)) == 1
    assert not (work / "logs").exists()
    # The log commands find it there too.
    r = run_vesk(["list"], work, env)
    assert (r.returncode, r.stderr) == (0, "")
    assert "beta" in r.stdout


@pytest.mark.parametrize("command", ["run", "eval"])
@pytest.mark.parametrize("named, env, message", [
    ("afile", {}, "Logs directory 'afile' is not a directory"),
    ("afile/logs", {}, "Logs directory 'afile/logs' is not a directory"),
    ("ro/logs", {}, "Logs directory 'ro/logs' cannot be written: Permission denied (os error 13)"),
    ("dangling", {}, "Logs directory 'dangling' is a link to nothing"),
    ("dangling/sub", {}, "Logs directory 'dangling/sub' is under a link to nothing"),
    (None, {"VESK_LOG": "dangling"}, "Logs directory 'dangling' is a link to nothing"),
    # Nothing named: ./logs, a link to nothing, is what the framework would have to create.
    (None, {}, "Logs directory 'logs' is a link to nothing"),
    # The log commands could not find a log written under the empty name.
    ("", {}, "Logs directory '' does not exist"),
    (None, {"INSPECT_LOG_DIR": ""}, "Logs directory '' does not exist"),
    (None, {"VESK_LOG": ""}, "Logs directory '' does not exist"),
])
def test_a_log_dir_the_framework_cannot_write_to_is_refused_before_anything_runs(open_tmp, command, named, env,
                                                                                   message):
    work = open_tmp
    for name, text in TASKS.items():
        if name.startswith("tasks/"):
            (work / name).parent.mkdir(parents=True, exist_ok=True)
            (work / name).write_text(textwrap.dedent(text))
    (work / "afile").write_text("")
    (work / "ro").mkdir(mode=0o755)
    os.symlink("nowhere", work / "dangling")
    os.symlink("nothing", work / "logs")
    before = sorted(os.listdir(work))
    args = [command, "beta", "--path", "tasks", "-y", "-m", "mockllm/model"]
    if named is not None:
        args += ["--log-dir", named]
    if command == "run":
        args += ["-i", "q"]
    r = run_as_nobody(args, work) if named and named.startswith("ro/") else run_vesk(args, work, env)
    assert (r.returncode, r.stdout, r.stderr) == (1, "", message)
    # Nothing made: no directory, no link target.
    assert sorted(os.listdir(work)) == before
    assert os.listdir(work / "ro") == []


@pytest.mark.parametrize("depth", [500, 50_000])
def test_a_task_argument_nested_too_deeply_is_taken_as_text(work, depth):
    value = "[" * depth + "]" * depth
    status, _, err = run(work, "run", "alpha", "--path", "tasks", "-y", "-i", "q", "-m", "mockllm/model",
                         "-T", "style=" + value)
    assert status == 0, err
    assert "Traceback" not in err
    assert len(logs(work / "logs")) == 1


def read_from_log(log, expression):
    """`expression` of the log read by the companion (`log`), as JSON gives it back."""
    script = "import json, sys\nfrom vesk_inspect.log import read_eval_log\n" \
             f"log = read_eval_log(sys.argv[1])\nprint(json.dumps({expression}))"
    r = subprocess.run([sys.executable, "-c", script, log], env=vesk_env(), capture_output=True, text=True,
                       timeout=60)
    assert r.returncode == 0, r.stderr
    return json.loads(r.stdout)


def task_args_of(log):
    """The task arguments given, as a log holds them and the companion reads them."""
    return read_from_log(log, "log.eval.task_args_passed")


# JSON may spell a lone surrogate, which the log, in UTF-8, cannot hold.
@pytest.mark.parametrize("command", ["run", "eval"])
@pytest.mark.parametrize("value", ['"\\ud800"', '{"\\udcff": 1}', '["a", "\\udfff"]'])
def test_a_task_argument_holding_a_lone_surrogate_is_taken_as_text(work, command, value):
    args = [command, "alpha", "--path", "tasks", "-y", "-m", "mockllm/model", "-T", "style=" + value]
    if command == "run":
        args += ["-i", "q"]
    status, _, err = run(work, *args)
    assert status == 0, err
    assert "Traceback" not in err
    [log] = logs(work / "logs")
    assert task_args_of(log) == {"style": value}


# ---- in a terminal --------------------------------------------------------------------------------


def spawn(work, *args, **env):
    return spawn_vesk(args, work, env=environ(work, **env), cols=100)


def finish(child):
    """The exit status and the screen left behind."""
    child.expect(pexpect.EOF)
    child.close()
    return child.exitstatus, screen(child.logfile_read.getvalue())


def answer(child, prompt, *keys):
    child.expect_exact(prompt)
    time.sleep(0.1)
    for key in keys:
        child.send(key)
        time.sleep(0.05)


def test_a_person_chooses_the_task_types_the_input_and_confirms(work):
    child = spawn(work, "run", "--path", "tasks", VESK_MODEL="mockllm/model")
    answer(child, "Task:", DOWN, "\r")                         # beta
    answer(child, "Input:", "first line\rsecond", CTRL_D)
    answer(child, "Target (optional):", "\x7f" * 5, "mockllm", "\r")
    answer(child, "Model:", "\r")                              # the model from VESK_MODEL
    answer(child, "Continue?", "\r")                           # starts on Yes
    status, lines = finish(child)
    assert status == 0
    for expected in (["◇  Task:", "│  beta"],
                     ["◇  Input:", "│  first line", "│  second"],
                     ["◇  Target (optional):", "│  mockllm"],
                     ["◇  Model:", "│  mockllm/model"],
                     ["◇  You are about to run beta. Continue?", "│  Yes"],
                     ["●  Output:", "│", f"│  {MOCK}"],
                     ["├  Score:", "│", "│  Correct"]):
        at = lines.index(expected[0])
        assert lines[at:at + len(expected)] == expected, lines
    assert lines[-1] == "└  Done"


def test_the_input_placeholder_comes_from_the_docstring(work):
    child = spawn(work, "run", "alpha", "--path", "tasks", "-m", "mockllm/model")
    child.expect_exact("The question to ask.")
    child.send(ESC)
    status, _ = finish(child)
    assert status == 1


def test_declining_cancels(work):
    child = spawn(work, "run", "beta", "--path", "tasks", "-i", "q", "--target", "x", "-m", "mockllm/model")
    answer(child, "Continue?", "n")
    status, lines = finish(child)
    assert status == 1
    assert lines[-1] == "└  Canceled"
    assert not os.path.exists(work / "logs")


def type_bytes(child, prompt, *keys):
    """`answer` with keys that need not be UTF-8."""
    child.expect_exact(prompt)
    time.sleep(0.1)
    for key in keys:
        os.write(child.child_fd, key)
        time.sleep(0.05)


def test_answers_that_are_not_utf8_are_refused_until_corrected(work):
    # What a terminal set to Latin-1 sends for "ÿ" and "é".
    child = spawn(work, "run", "beta", "--path", "tasks", VESK_MODEL="mockllm/model")
    type_bytes(child, "Input:", b"a\xffb", CTRL_D.encode())
    answer(child, "Not valid UTF-8 text", LEFT, "\x7f", CTRL_D)
    type_bytes(child, "Target (optional):", b"\x7f" * 5, b"\xe9", b"\r")
    answer(child, "Not valid UTF-8 text", "\x7f", "mockllm", "\r")
    type_bytes(child, "Model:", b"\xff\r")
    answer(child, "Not valid UTF-8 text", "\x7f", "\r")
    assert not (work / "logs").exists()
    answer(child, "Continue?", "\r")
    status, lines = finish(child)
    assert status == 0
    for expected in (["◇  Input:", "│  ab"], ["◇  Target (optional):", "│  mockllm"],
                     ["◇  Model:", "│  mockllm/model"], ["├  Score:", "│", "│  Correct"]):
        at = lines.index(expected[0])
        assert lines[at:at + len(expected)] == expected, lines
    assert len(logs(work / "logs")) == 1


def test_alt_keys_at_the_input_prompt_lose_nothing_typed_after_them(work):
    # Alt+é sends Escape and both bytes of "é"; Alt+[ sends what begins a sequence, left open.
    child = spawn(work, "run", "beta", "--path", "tasks", "--target", "x", VESK_MODEL="mockllm/model")
    type_bytes(child, "Input:", b"x", "\x1bé".encode(), b"y", b"\x1b[")
    time.sleep(0.3)
    for key in ("12 é,abc", CTRL_D):
        child.send(key)
        time.sleep(0.05)
    answer(child, "Model:", "\r")
    answer(child, "Continue?", "\r")
    status, lines = finish(child)
    assert status == 0
    assert lines[lines.index("◇  Input:") + 1] == "│  xy12 é,abc", lines
    [log] = logs(work / "logs")
    assert read_from_log(log, "log.samples[0].input") == "xy12 é,abc"


@pytest.mark.parametrize("key", [ESC, CTRL_C])
def test_the_cancel_key_ends_without_a_closing_line(work, key):
    child = spawn(work, "run", "beta", "--path", "tasks", "-m", "mockllm/model")
    answer(child, "Input:", "half typed", key)
    status, lines = finish(child)
    assert status == 1
    # The prompt shows itself cancelled; no closing line follows.
    assert lines[-4:] == ["■  Input:", "│  half typed", "│", "└  Canceled"], lines
    assert [line for line in lines if line.startswith("└")] == ["└  Canceled"]
