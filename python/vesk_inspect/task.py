"""Tasks for vesk: discovery, docstrings, running one task on one input, and
evaluating several tasks."""

from __future__ import annotations

import json
import os
import re
from typing import Any

from . import dataset as _dataset
from ._discover import Found, Skipped, find, load_function
from ._docstring import Docstring, parse
from .log import normalise_log


class NoModel(Exception):
    """No model was given and the task names none."""

    def __init__(self, task: str = "") -> None:
        super().__init__(f"No model specified for task {task}".strip())


class TaskInfo(Found):
    """A task found in a source file: `file`, `name` and `attribs` (its literal
    decorator arguments and its `__doc__`)."""

    __slots__ = ()


class TaskResult:
    """The outcome of `run_task`: the evaluation log of the run."""

    __slots__ = ("log",)

    def __init__(self, log: Any) -> None:
        self.log = log

    def __repr__(self) -> str:
        return f"TaskResult(log=<{getattr(self.log, 'status', None)} {getattr(self.log, 'location', '')}>)"


def list_tasks(paths: list[str]) -> list[TaskInfo | Skipped]:
    """The tasks defined under the search paths (the current directory when
    none is given), sorted by `{file}@{name}`, then the entries that discovery
    passed over (`Skipped`, with a `reason`)."""
    return [TaskInfo(f.file, f.name, f.attribs, f.function) if isinstance(f, Found) else f
            for f in find(paths, "task")]


def parse_task_doc(doc: str) -> Docstring | None:
    return parse(doc)


# The deepest JSON value taken as such: the framework writes the task's arguments into the
# log with recursive encoders, which give out long before Python's own recursion limit does.
MAX_ARG_DEPTH = 100

# A UTF-16 surrogate: JSON may spell one alone ("\\ud800"), but UTF-8, and so the log, cannot
# hold it.
_SURROGATE = re.compile("[\ud800-\udfff]")


def _loggable(value: Any) -> bool:
    """Whether the framework can write a JSON value into the log: lists and objects
    nested at most MAX_ARG_DEPTH deep, and no text, key or value, holding a
    surrogate.  Without recursion."""
    stack = [(value, 0)]
    while stack:
        item, depth = stack.pop()
        if isinstance(item, str):
            if _SURROGATE.search(item):
                return False
        elif isinstance(item, (list, dict)):
            if depth >= MAX_ARG_DEPTH:
                return False
            if isinstance(item, dict):
                stack.extend((k, depth + 1) for k in item)
                item = item.values()
            stack.extend((v, depth + 1) for v in item)
    return True


def parse_task_args(task_args: list[str]) -> dict[str, Any]:
    """`NAME=VALUE` texts as keyword arguments; a value that reads as JSON
    (a number, true/false, a list...) is taken as that value, else as text.  So is
    a value that could not be written to the log as the JSON reads: nested too
    deeply, or holding a lone surrogate such as "\\ud800"."""
    out: dict[str, Any] = {}
    for arg in task_args:
        name, sep, value = arg.partition("=")
        if not sep or not name.strip():
            raise ValueError(f"Task argument '{arg}' is not of the form NAME=VALUE.")
        try:
            parsed = json.loads(value)
        except (ValueError, RecursionError):
            parsed = value
        else:
            if not _loggable(parsed):
                parsed = value
        out[name.strip()] = parsed
    return out


def _split_name(full_name: str) -> tuple[str, str]:
    """`{file}@{name}` split at the "@" after which the file exists (a task's
    name may hold "@" too)."""
    at = full_name.find("@")
    while at > 0:
        if os.path.isfile(full_name[:at]):
            return full_name[:at], full_name[at + 1:]
        at = full_name.find("@", at + 1)
    file, sep, name = full_name.rpartition("@")
    if not sep or not file or not name:
        raise ValueError(f"Task '{full_name}' is not of the form FILE@NAME.")
    return file, name


def load_task(full_name: str, task_args: dict[str, Any]) -> Any:
    """The framework task made by the task function `{file}@{name}`."""
    file, name = _split_name(full_name)
    return load_function(file, name, "task", "task")(**task_args)


def _has_default_model() -> bool:
    return bool(os.environ.get("INSPECT_EVAL_MODEL"))


def run_task(full_name: str, input: str, task_args: list[str], model: str | None,
             target: str | None, log_dir: str | None, tags: list[str]) -> TaskResult:
    """Run a task on one input.  With a target the sample is scored against it;
    an empty target scores without an expected answer; no target skips scoring."""
    from inspect_ai import eval as inspect_eval
    from inspect_ai.dataset import MemoryDataset, Sample

    task = load_task(full_name, parse_task_args(task_args))
    if model is None and getattr(task, "model", None) is None and not _has_default_model():
        raise NoModel(full_name)
    name = getattr(task.dataset, "name", None)
    task.dataset = MemoryDataset([Sample(input=input, target=target or "", id=1)], name=name)
    logs = inspect_eval(task, model=model, log_dir=log_dir, tags=list(tags) or None,
                        score=target is not None)
    return TaskResult(normalise_log(logs[0]))


def _dataset_paths(full_names: list[str]) -> list[str]:
    """Where a dataset named for an evaluation is searched: the tasks' folders, then
    the search path that lists datasets (TASKPATH, else the current directory)."""
    paths: list[str] = []
    for full_name in full_names:
        folder = os.path.dirname(_split_name(full_name)[0]) or "."
        if folder not in paths:
            paths.append(folder)
    search = [p for p in os.environ.get("TASKPATH", "").split(":") if p] or ["."]
    for p in search:
        if p not in paths:
            paths.append(p)
    return paths


def eval_tasks(tasks: list[str], models: list[str], task_args: list[str],
               dataset: str | None, limit: int | None, samples: list[str], shuffle: bool,
               sandbox: str | None, epochs: int | None, max_tasks: int,
               log_dir: str) -> list:
    """Evaluate tasks with models; the framework writes one log per task and
    model into `log_dir`.  A dataset name replaces the tasks' own datasets
    (found by `@dataset` beside the tasks or along TASKPATH, else in the current
    directory); sample IDs are passed as written, as the framework compares them
    with each sample's ID as text; `max_tasks` bounds how many tasks run at once."""
    from inspect_ai import eval as inspect_eval

    args = parse_task_args(task_args)
    loaded = [load_task(t, args) for t in tasks]
    if dataset is not None:
        for task in loaded:
            task.dataset = _dataset.load_dataset(dataset, _dataset_paths(tasks))
    if shuffle:
        for task in loaded:
            task.dataset.shuffle()
    if not models and not _has_default_model() and any(
            getattr(t, "model", None) is None for t in loaded):
        raise NoModel(", ".join(tasks))
    logs = inspect_eval(loaded, model=list(models) or None, limit=limit,
                        sample_id=list(samples) or None,
                        sandbox=sandbox, epochs=epochs, max_tasks=max_tasks, log_dir=log_dir)
    return [normalise_log(log) for log in logs]
