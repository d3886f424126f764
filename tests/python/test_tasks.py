"""Finding, describing, running and evaluating tasks through the companion."""

import json
import pathlib
import shutil
import os
import subprocess
import sys
import textwrap

import pytest

from nobody import as_nobody, open_tmp  # noqa: F401 (a fixture)
from shape import check
from vesk_inspect import _util, task as T
from vesk_inspect.dataset import list_datasets
from vesk_inspect.log import list_logs, read_eval_log


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(textwrap.dedent(text))
    return path


TASKS = '''
from inspect_ai import Task, task
from inspect_ai.dataset import Sample
from inspect_ai.scorer import match
from inspect_ai.solver import generate, system_message

@task
def plain():
    """Answers anything.

    Args:
        topic (str): what to talk about
    Returns:
        The answer.
    """
    return Task(dataset=[Sample(input="x", target="y")], solver=generate(), scorer=match())

@task(name="renamed", description="Says hi", level=2, cb=print)
def with_attribs(greeting: str = "hi", n: int = 1):
    return Task(dataset=[Sample(input="hello", target="model") for _ in range(n)],
                solver=[system_message("Say {greeting}", greeting=greeting), generate()],
                scorer=match())

def helper():
    pass
'''


@pytest.fixture
def project(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    monkeypatch.delenv("INSPECT_EVAL_MODEL", raising=False)
    monkeypatch.delenv("TASKPATH", raising=False)
    write(tmp_path / "tasks" / "hello.py", TASKS)
    write(tmp_path / "tasks" / "broken.py", "@task\ndef oops(:\n")
    write(tmp_path / "tasks" / "_private.py", "@task\ndef hidden(): pass\n")
    write(tmp_path / "tasks" / "tests" / "t.py", "@task\ndef in_tests(): pass\n")
    write(tmp_path / "tasks" / "sub" / "more.py", "import inspect_ai\n@inspect_ai.task()\ndef deep(): pass\n")
    return tmp_path


def test_discovery_parses_sources_without_importing(project):
    tasks = T.list_tasks(["tasks"])
    assert [(t.file, t.name) for t in tasks] == [
        ("tasks/hello.py", "plain"), ("tasks/hello.py", "renamed"), ("tasks/sub/more.py", "deep")]
    plain, renamed, deep = tasks
    # literal decorator arguments only; the docstring is added
    assert renamed.attribs == {"description": "Says hi", "level": 2, "__doc__": None}
    assert plain.attribs["__doc__"].startswith("Answers anything.")
    # an empty search path means the working directory; a file may be named directly
    assert [t.name for t in T.list_tasks([])] == [t.name for t in T.list_tasks([""])] == ["plain", "renamed", "deep"]
    assert [t.name for t in T.list_tasks(["tasks/sub/more.py"])] == ["deep"]


DOCS = [
    ("One line.", "One line.", [], None),
    ("Short.\n\n    Longer text.\n\n    Args:\n        a (int): first\n          continued\n        b: second\n\n    Returns:\n        str: the result\n",
     "Short.", [("a", "first\ncontinued", "int"), ("b", "second", None)], ("the result", "str")),
    ("Short.\n\n:param str a: first\n:param b: second\n:type b: int\n:returns: a value\n",
     "Short.", [("a", "first", "str"), ("b", "second", "int")], ("a value", None)),
    ("Returns nothing.\n\nReturns:\n    Nothing at all.", "Returns nothing.", [], ("Nothing at all.", None)),
]


@pytest.mark.parametrize("text,short,params,returns", DOCS)
def test_parse_task_doc(text, short, params, returns):
    doc = T.parse_task_doc(text)
    assert doc.short_description == short
    assert [(p.arg_name, p.description, p.type_name) for p in doc.params] == params
    if returns is None:
        assert doc.returns is None
    else:
        assert (doc.returns.description, doc.returns.type_name) == returns
    assert doc.description.startswith(short)


def test_parse_task_doc_of_blank_text():
    assert T.parse_task_doc("  \n ") is None


@pytest.mark.parametrize("target,value", [("model", "C"), ("nope", "I"), ("", "C"), (None, None)])
def test_run_task_scores_against_the_target(project, target, value):
    result = T.run_task("tasks/hello.py@renamed", "Who are you?", ["greeting=yo", "n=3"],
                        "mockllm/model", target, str(project / "logs"), ["a", "b"])
    log = result.log
    check(log, "EvalLog")
    assert log.status == "success"
    assert log.eval.tags == ["a", "b"] and log.eval.task == "renamed"
    assert log.eval.task_args_passed == {"greeting": "yo", "n": 3}
    [sample] = log.samples
    assert sample.input == "Who are you?"
    assert sample.output.completion == "Default output from mockllm/model"
    assert sample.messages[0].content == "Say yo"
    if value is None:
        assert sample.scores is None
    else:
        assert sample.scores["match"].value == value
    # the log written is the log returned
    assert read_eval_log(log.location) == log


def test_run_task_finds_names_holding_an_at_sign(project):
    write(project / "v@1" / "at.py", """
        from inspect_ai import Task, task
        @task(name="a@b")
        def at(): return Task()
    """)
    [info] = T.list_tasks(["v@1"])
    assert f"{info.file}@{info.name}" == "v@1/at.py@a@b"
    assert T.run_task("v@1/at.py@a@b", "x", [], "mockllm/model", None, None, []).log.eval.task == "a@b"


def test_run_task_without_any_model_raises_no_model(project, monkeypatch):
    with pytest.raises(T.NoModel):
        T.run_task("tasks/hello.py@plain", "x", [], None, None, str(project / "logs"), [])
    monkeypatch.setenv("INSPECT_EVAL_MODEL", "mockllm/model")
    assert T.run_task("tasks/hello.py@plain", "x", [], None, None, str(project / "logs"), []).log.status == "success"


@pytest.mark.parametrize("args,error", [
    (["greeting"], "NAME=VALUE"),
    (["unknown=1"], "unexpected keyword"),
])
def test_run_task_bad_task_arguments(project, args, error):
    with pytest.raises((ValueError, TypeError), match=error):
        T.run_task("tasks/hello.py@renamed", "x", args, "mockllm/model", None, None, [])


def test_eval_tasks_options_reach_the_logs(project):
    write(project / "tasks" / "data.py", '''
        from inspect_ai.dataset import Sample
        from vesk_inspect.dataset import dataset

        @dataset(description="three questions")
        def trio():
            return [Sample(input=f"q{i}", target="model", id=f"s{i}") for i in range(3)]
    ''')
    logdir = project / "logs"
    logs = T.eval_tasks(["tasks/hello.py@plain", "tasks/hello.py@renamed"], ["mockllm/a", "mockllm/b"],
                        [], "trio", None, ["s0", "s2"], True, None, 2, 4, str(logdir))
    assert len(logs) == 4 and {l.eval.model for l in logs} == {"mockllm/a", "mockllm/b"}
    for log in logs:
        check(log, "EvalLog")
        assert sorted(log.eval.dataset.sample_ids) == ["s0", "s2"]
        assert log.eval.dataset.shuffled is True
        assert len(log.samples) == 4 and {s.epoch for s in log.samples} == {1, 2}
        assert log.results.scores[0].metrics["accuracy"].value == 1.0
    assert len(list_logs(str(logdir), False)) == 4
    limited = T.eval_tasks(["tasks/hello.py@renamed"], ["mockllm/model"], ["n=5"], None, 2, [],
                           False, None, None, 4, str(logdir))
    assert len(limited[0].samples) == 2 and limited[0].results.total_samples == 2


def test_datasets_are_found_like_tasks(project):
    write(project / "d.py", '''
        from vesk_inspect.dataset import dataset
        @dataset
        def plain(): return []
        @dataset(name="named", description=3)
        def other(): return []
    ''')
    found = list_datasets(["d.py"])
    assert [(d.file, d.name) for d in found] == [("d.py", "named"), ("d.py", "plain")]
    assert found[0].attribs["description"] == 3 and isinstance(found[0].attribs, dict)


def test_package_versions_and_paths():
    assert _util.pkg_version("inspect_ai").endswith("+standin")
    assert _util.pkg_version("vesk_inspect")
    assert os.path.isfile(os.path.join(_util.pkg_path("vesk_inspect"), "task.py"))
    with pytest.raises(ModuleNotFoundError):
        _util.pkg_version("no_such_package_here")


def test_a_task_file_runs_from_plain_python(tmp_path):
    """What a user writes: a task over a small JSON Lines dataset, run with the mock model."""
    write(tmp_path / "qa.jsonl", '{"question": "2+2?", "answer": "4"}\n{"question": "Sky?", "answer": "model"}\n')
    write(tmp_path / "qa.py", '''
        from inspect_ai import Task, task
        from inspect_ai.dataset import FieldSpec, json_dataset
        from inspect_ai.scorer import match
        from inspect_ai.solver import generate, prompt_template

        @task
        def qa():
            """Answer short questions."""
            return Task(dataset=json_dataset("qa.jsonl", FieldSpec(input="question", target="answer")),
                        solver=[prompt_template("Answer briefly: {prompt}"), generate()],
                        scorer=match())
    ''')
    script = textwrap.dedent('''
        import json
        from vesk_inspect.task import list_tasks, run_task, eval_tasks
        [t] = list_tasks(["."])
        run = run_task(f"{t.file}@{t.name}", "Sky?", [], "mockllm/model", "model", "logs", [])
        [log] = eval_tasks([f"{t.file}@{t.name}"], ["mockllm/model"], [], None, None, [], False,
                           None, None, 4, "logs")
        print(json.dumps([run.log.status, run.log.samples[0].scores["match"].value,
                          log.results.scores[0].metrics["accuracy"].value]))
    ''')
    out = subprocess.run([sys.executable, "-c", script], cwd=tmp_path, capture_output=True,
                         text=True, env=os.environ.copy())
    assert out.returncode == 0, out.stderr
    assert json.loads(out.stdout) == ["success", "C", 0.5]


SCORERS = [
    ("match()", "The answer is 4", "4", "C"),
    ("match()", "4 is the answer", "4", "I"),
    ("match('begin')", "4 is the answer", "4", "C"),
    ("match('any')", "I think 4 is it", "4", "C"),
    ("match('exact')", "  4 ", "4", "C"),
    ("match(numeric=True)", "It is 1,000.", "1000", "C"),
    ("match()", "anything", ["x", "thing"], "C"),
    ("includes()", "The MODEL said", "model", "C"),
    ("includes(ignore_case=False)", "The MODEL said", "model", "I"),
    ("exact()", "Paris ", "paris", "C"),
    ("exact()", "Paris!", "paris", "I"),
]


@pytest.mark.parametrize("make,completion,target,value", SCORERS)
def test_scorers(make, completion, target, value):
    import asyncio
    from inspect_ai.model import ModelOutput
    from inspect_ai.scorer import Target, exact, includes, match
    from inspect_ai.solver import TaskState
    state = TaskState("mockllm/model", 1, 1, "q", [])
    state.output = ModelOutput.from_content("model", completion)
    scorers = {"match": match, "includes": includes, "exact": exact}
    score = asyncio.run(eval(make, scorers)(state, Target(target)))
    assert score.value == value


@pytest.mark.parametrize("name,text", [
    ("d.json", '[{"input": "a", "target": "1", "id": "x"}, {"input": "b", "target": "2", "id": "y"}]'),
    ("d.jsonl", '{"input": "a", "target": "1", "id": "x"}\n\n{"input": "b", "target": "2", "id": "y"}\n'),
    ("d.csv", "input,target,id\na,1,x\nb,2,y\n"),
])
def test_file_datasets(tmp_path, name, text):
    from inspect_ai.dataset import csv_dataset, json_dataset
    (tmp_path / name).write_text(text)
    load = csv_dataset if name.endswith(".csv") else json_dataset
    ds = load(str(tmp_path / name))
    assert [(s.input, s.target, s.id) for s in ds] == [("a", "1", "x"), ("b", "2", "y")]
    assert ds.name == "d" and ds.location.endswith(name)


def test_tool_calls_are_run_and_recorded(project):
    write(project / "tools.py", '''
        from inspect_ai import Task, task
        from inspect_ai.dataset import Sample
        from inspect_ai.model import ModelOutput, get_model
        from inspect_ai.scorer import includes
        from inspect_ai.solver import generate, use_tools
        from inspect_ai.tool import tool

        @tool
        def add():
            async def execute(x: int, y: int = 0):
                """Add two numbers.

                Args:
                    x: first number
                    y: second number
                """
                return x + y
            return execute

        @task
        def adder():
            model = get_model("mockllm/model", custom_outputs=[
                ModelOutput.for_tool_call("mockllm/model", "add", {"x": 1, "y": 2}),
                ModelOutput.for_tool_call("mockllm/model", "missing", {}),
                ModelOutput.from_content("mockllm/model", "The sum is 3"),
            ])
            return Task(dataset=[Sample(input="1+2?", target="3")],
                        solver=[use_tools(add()), generate()], scorer=includes(), model=model)
    ''')
    log = T.run_task("tools.py@adder", "1+2?", [], None, "3", None, []).log
    check(log, "EvalLog")
    sample = log.samples[0]
    assert [m.role for m in sample.messages] == ["user", "assistant", "tool", "assistant", "tool", "assistant"]
    tools = [e for e in sample.events if e.event == "tool"]
    assert [(e.function, e.result, e.error and e.error.type) for e in tools] == [
        ("add", 3, None), ("missing", "", "parsing")]
    model_events = [e for e in sample.events if e.event == "model"]
    assert len(model_events) == 3 and model_events[0].tool_choice == "auto"
    info = model_events[0].tools[0]
    assert (info.name, info.description, info.parameters.required) == ("add", "Add two numbers.", ["x"])
    assert info.parameters.properties["x"].type == "integer"
    assert sample.output.completion == "The sum is 3" and sample.scores["includes"].value == "C"
    assert [(s.solver, s.params) for s in log.plan.steps] == [("use_tools", {"tools": ["add"]}),
                                                              ("generate", {})]


def test_a_failing_solver_gives_an_error_log(project):
    write(project / "bad.py", '''
        from inspect_ai import Task, task
        from inspect_ai.dataset import Sample
        from inspect_ai.solver import solver

        @solver
        def explode():
            async def solve(state, generate):
                raise RuntimeError("boom")
            return solve

        @task
        def bad():
            return Task(dataset=[Sample(input="x"), Sample(input="y")], solver=explode())
    ''')
    log = T.run_task("bad.py@bad", "x", [], "mockllm/model", None, str(project / "logs"), []).log
    check(log, "EvalLog")
    assert log.status == "error"
    assert log.error.message == "RuntimeError(boom)" and "boom" in log.error.traceback
    assert log.samples[0].error.message == "RuntimeError(boom)"
    assert log.samples[0].events[-1].event == "error"
    assert read_eval_log(log.location) == log


def test_an_interrupted_run_keeps_a_cancelled_log(project):
    write(project / "slow.py", '''
        from inspect_ai import Task, task
        from inspect_ai.dataset import Sample
        from inspect_ai.solver import solver

        @solver
        def interrupt():
            async def solve(state, generate):
                raise KeyboardInterrupt
            return solve

        @task
        def slow():
            return Task(dataset=[Sample(input="x")], solver=interrupt())
    ''')
    with pytest.raises(KeyboardInterrupt):
        T.run_task("slow.py@slow", "x", [], "mockllm/model", None, str(project / "logs"), [])
    [info] = list_logs(str(project / "logs"), False)
    assert read_eval_log(info.name).status == "cancelled"


def test_model_set_up_errors_reach_the_caller(project, monkeypatch):
    # raised before anything runs, not recorded in a log
    from inspect_ai._util.error import PrerequisiteError
    with pytest.raises(PrerequisiteError, match="pip install anthropic"):
        T.run_task("tasks/hello.py@plain", "x", [], "anthropic/claude", None, str(project / "logs"), [])
    assert not (project / "logs").exists()


def test_framework_task_specs_and_their_errors(project):
    import inspect_ai
    from inspect_ai._util.error import PrerequisiteError
    assert [(t.file, t.name, t.attribs) for t in inspect_ai.list_tasks(["tasks/hello.py"])] == [
        ("tasks/hello.py", "plain", {}),
        ("tasks/hello.py", "renamed", {"description": "Says hi", "level": 2})]
    logs = inspect_ai.eval("tasks/hello.py@renamed", model="mockllm/model", task_args={"n": 2},
                           log_dir=str(project / "logs"), log_format="json")
    assert [len(l.samples) for l in logs] == [2]
    # {created}_{task}_{id}: the time to the second, "_", "/", ":" and "+" made "-"
    import re
    name = os.path.basename(logs[0].location)
    assert re.fullmatch(r"\d{4}-\d{2}-\d{2}T\d{2}-\d{2}-\d{2}-\d{2}-\d{2}_renamed_[0-9A-Za-z]{22}\.json", name)
    assert name.startswith(logs[0].eval.created.replace(":", "-").replace("+", "-"))
    from inspect_ai.log import list_eval_logs
    assert [os.path.basename(i.name) for i in list_eval_logs(str(project / "logs"))] == [name]
    (project / "empty").mkdir()
    for spec, message in [("nosuch", "Task named 'nosuch' not found."),
                          ("empty", "Error: No inspect tasks were found at the specified paths.")]:
        with pytest.raises(PrerequisiteError) as err:
            inspect_ai.eval(spec, model="mockllm/model")
        assert str(err.value) == message


# Each odd entry beside a good task: how it is made, and what discovery says of it
# (None: passed over without a word).
def _fifo(d):
    os.mkfifo(d / "pipe.py")


def _deep(d):
    # Made and removed level by level: os.makedirs and shutil.rmtree recurse.
    levels = [os.path.join(str(d), "deep")]
    levels += [os.path.join(levels[-1], *["d"] * i) for i in range(1, 1101)]
    for path in levels:
        os.mkdir(path)
    write(pathlib.Path(levels[-1]) / "bottom.py", "@task\ndef bottom(): pass\n")

    def undo():
        os.remove(os.path.join(levels[-1], "bottom.py"))
        for path in reversed(levels):
            os.rmdir(path)
    return undo


def _bad_names(d):
    os.mkdir(os.fsencode(d) + b"/dir\xfe")
    for name in (b"/old\xff.py", b"/dir\xfe/inner.py"):
        with open(os.fsencode(d) + name, "w") as f:
            f.write("@task\ndef odd(): pass\n")


ODD_ENTRIES = [
    ("fifo", _fifo, [("pipe.py", "not a regular file")]),
    ("link to /dev/zero", lambda d: os.symlink("/dev/zero", d / "zero.py"), [("zero.py", "not a regular file")]),
    ("link to /dev/tty", lambda d: os.symlink("/dev/tty", d / "t.py"), [("t.py", "not a regular file")]),
    ("dangling link", lambda d: os.symlink("gone", d / "gone.py"), [("gone.py", "No such file")]),
    ("long expression", lambda d: write(d / "long.py", "x = " + "+".join(["1"] * 5000) + "\n"), []),
    ("deep tree", _deep, []),
    ("names that are not UTF-8", _bad_names,
     [("tree/old\\xff.py", "not valid UTF-8"), ("tree/dir\\xfe", "not valid UTF-8")]),
]


@pytest.mark.parametrize("make,skipped", [c[1:] for c in ODD_ENTRIES], ids=[c[0] for c in ODD_ENTRIES])
def test_discovery_passes_over_odd_entries_and_lists_the_rest(request, tmp_path, make, skipped):
    tree = tmp_path / "tree"
    write(tree / "good.py", "@task\ndef good(): pass\n")
    write(tree / "data.py", "@dataset\ndef rows(): return []\n")
    undo = make(tree)
    if callable(undo):
        request.addfinalizer(undo)
    # In a process of its own, bounded in time and memory: without care a pipe blocks
    # and /dev/zero never ends.
    script = textwrap.dedent('''
        import json, resource
        resource.setrlimit(resource.RLIMIT_AS, (2 << 30, 2 << 30))
        from vesk_inspect.task import list_tasks
        from vesk_inspect.dataset import list_datasets
        out = {}
        for kind, listed in (("tasks", list_tasks(["tree"])), ("datasets", list_datasets(["tree"]))):
            out[kind] = [[e.file, e.name] if hasattr(e, "file") else [e.name, e.reason] for e in listed]
        print(json.dumps(out))
    ''')
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    out = subprocess.run([sys.executable, "-c", script], cwd=tmp_path, capture_output=True, text=True,
                         env=env, timeout=60, stdin=subprocess.DEVNULL)
    assert out.returncode == 0, out.stderr
    listed = json.loads(out.stdout)
    deep = [["tree/deep/" + "d/" * 1100 + "bottom.py", "bottom"]] if make is _deep else []
    expected = {"tasks": deep + [["tree/good.py", "good"]], "datasets": [["tree/data.py", "rows"]]}
    for kind, want in expected.items():
        assert listed[kind][:len(want)] == want, listed
        rest = listed[kind][len(want):]
        assert len(rest) == len(skipped), listed
        for (name_shown, reason), (want_name, want_reason) in zip(rest, skipped):
            assert name_shown.endswith(want_name) and want_reason in reason, rest


def test_discovery_names_search_paths_and_folders_it_cannot_read(open_tmp):
    write(open_tmp / "tree" / "good.py", "@task\ndef good(): pass\n")
    write(open_tmp / "tree" / "locked" / "hidden.py", "@task\ndef hidden(): pass\n")
    os.chmod(open_tmp / "tree" / "locked", 0o700)  # root's alone
    script = ("import json\nfrom vesk_inspect.task import list_tasks\n"
              "print(json.dumps([[getattr(e, 'file', e.name), getattr(e, 'reason', e.name)]"
              " for e in list_tasks(['tree', 'missing'])]))\n")
    out = as_nobody(script, cwd=open_tmp)
    assert out.returncode == 0, out.stderr
    assert json.loads(out.stdout) == [
        ["tree/good.py", "good"],
        ["tree/locked", "cannot read the folder: Permission denied"],
        ["missing", "No such file or directory"],
    ]


def test_eval_sample_ids_are_matched_as_written(project):
    write(project / "tasks" / "ids.py", '''
        from inspect_ai import Task, task
        from inspect_ai.dataset import Sample

        @task
        def ids():
            return Task(dataset=[Sample(input="a", id="01"), Sample(input="b", id=1),
                                 Sample(input="c", id=3), Sample(input="d", id="x")])
    ''')
    cases = [(["01"], ["01"]), (["1"], [1]), (["3", "x"], [3, "x"]), (["--1"], []), (["-1", "03"], [])]
    for given, matched in cases:
        [log] = T.eval_tasks(["tasks/ids.py@ids"], ["mockllm/model"], [], None, None, given, False, None,
                             None, 4, str(project / "logs"))
        assert [s.id for s in log.samples] == matched, given


def test_eval_finds_the_datasets_that_listing_finds(project, monkeypatch):
    write(project / "datasets" / "extra.py", '''
        from inspect_ai.dataset import Sample
        from vesk_inspect.dataset import dataset

        @dataset
        def extra():
            return [Sample(input="q", target="model", id="e1")]
    ''')
    assert "extra" in [d.name for d in list_datasets([])]

    def evaluated():
        [log] = T.eval_tasks([os.path.relpath(project / "tasks" / "hello.py") + "@plain"], ["mockllm/model"],
                             [], "extra", None, [], False, None, None, 4, str(project / "logs"))
        return [s.id for s in log.samples]

    # Without a search path: the current directory, as for listing.
    assert evaluated() == ["e1"]
    # Along TASKPATH, from elsewhere.
    elsewhere = project / "elsewhere"
    elsewhere.mkdir()
    monkeypatch.chdir(elsewhere)
    monkeypatch.setenv("TASKPATH", str(project / "datasets"))
    assert evaluated() == ["e1"]
    monkeypatch.setenv("TASKPATH", str(elsewhere))
    with pytest.raises(ValueError, match="Dataset named 'extra' not found"):
        evaluated()
