"""Tasks: a dataset, the solvers that answer it and the scorers that judge the
answers; the `@task` decorator; finding tasks in source files."""

from __future__ import annotations

import ast
import functools
import importlib.util
import inspect
import os
import sys
from dataclasses import dataclass
from typing import Any, Callable

from .dataset import Dataset, MemoryDataset
from .solver import chain, generate


class Task:
    def __init__(self, dataset: Any = None, solver: Any = None, scorer: Any = None,
                 metrics: list[Any] | None = None, model: Any = None, config: Any = None,
                 sandbox: Any = None, epochs: int | None = None, name: str | None = None,
                 version: int | str = 0, metadata: dict | None = None, **kwargs: Any) -> None:
        if dataset is None:
            dataset = MemoryDataset([])
        elif not isinstance(dataset, Dataset):
            dataset = MemoryDataset(list(dataset))
        self.dataset = dataset
        if solver is None:
            solver = generate()
        self.solver = list(solver) if isinstance(solver, (list, tuple)) else solver
        self.scorer = (list(scorer) if isinstance(scorer, (list, tuple))
                       else [scorer] if scorer is not None else None)
        self.metrics = metrics
        self.model = model
        self.config = dict(config or {})
        self.sandbox = sandbox
        self.epochs = epochs
        self.version = version
        self.metadata = metadata
        self._name = name
        # set by @task
        self.attribs: dict[str, Any] = {}
        self.task_args: dict[str, Any] = {}
        self.task_args_passed: dict[str, Any] = {}
        self.task_file: str | None = None
        self.registry_name: str | None = None

    @property
    def name(self) -> str:
        return self._name or self.registry_name or "task"

    @name.setter
    def name(self, value: str) -> None:
        self._name = value

    def solvers(self) -> list[Any]:
        steps = self.solver if isinstance(self.solver, list) else [self.solver]
        out: list[Any] = []
        for s in steps:
            inner = getattr(s, "__solver_params__", {}).get("solvers")
            if getattr(s, "__solver_name__", None) == "chain" and inner is not None:
                out.extend(inner)
            else:
                out.append(s)
        return out

    def solve_chain(self) -> Any:
        return chain(*self.solver) if isinstance(self.solver, list) else self.solver


_registry: dict[str, Callable[..., Task]] = {}


def task(func: Callable[..., Any] | None = None, *, name: str | None = None,
         **attribs: Any) -> Any:
    """Mark a function that returns a Task.  Keyword arguments other than
    `name` become the task's attributes."""

    def wrap(fn: Callable[..., Any]) -> Callable[..., Task]:
        task_name = name or fn.__name__

        @functools.wraps(fn)
        def make(*args: Any, **kwargs: Any) -> Task:
            t = fn(*args, **kwargs)
            sig = inspect.signature(fn)
            bound = sig.bind(*args, **kwargs)
            passed = dict(bound.arguments)
            bound.apply_defaults()
            t.registry_name = task_name
            t.attribs = dict(attribs)
            t.task_args = dict(bound.arguments)
            t.task_args_passed = passed
            try:
                t.task_file = os.path.relpath(inspect.getfile(fn))
            except (TypeError, ValueError):
                t.task_file = None
            return t

        make.__task_name__ = task_name  # type: ignore[attr-defined]
        _registry[task_name] = make
        return make

    return wrap(func) if func is not None else wrap


# ---- finding tasks by name ---------------------------------------------------------

@dataclass(slots=True, eq=False, repr=False)
class TaskInfo:
    """A task found in a source file."""

    file: str
    name: str
    attribs: dict
    function: str

    def __repr__(self) -> str:
        return f"TaskInfo(file={self.file!r}, name={self.name!r}, attribs={self.attribs!r})"


def _task_functions(file: str) -> list[TaskInfo]:
    """The `@task` / `@task(...)` functions of a source file, read without
    importing it; literal keyword arguments other than `name` are attributes."""
    try:
        with open(file, "rb") as f:
            tree = ast.parse(f.read())
    except (SyntaxError, ValueError, UnicodeDecodeError, OSError):
        return []
    out = []
    for node in tree.body:
        if not isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)):
            continue
        for dec in node.decorator_list:
            target = dec.func if isinstance(dec, ast.Call) else dec
            ident = getattr(target, "id", None) or getattr(target, "attr", None)
            if ident != "task":
                continue
            tname, attribs = node.name, {}
            if isinstance(dec, ast.Call):
                for kw in dec.keywords:
                    if kw.arg is None:
                        continue
                    try:
                        value = ast.literal_eval(kw.value)
                    except (ValueError, TypeError, SyntaxError, MemoryError, RecursionError):
                        continue
                    if kw.arg == "name":
                        tname = str(value)
                    else:
                        attribs[kw.arg] = value
            out.append(TaskInfo(os.path.relpath(file), tname, attribs, node.name))
            break
    return out


def list_tasks(globs: str | list[str] = [], absolute: bool = False,
               root_dir: str | None = None,
               filter: Callable[[TaskInfo], bool] | None = None) -> list[TaskInfo]:
    """The tasks in the source files under the given paths (the working
    directory when there are none), sorted by `{file}@{name}`."""
    paths = [globs] if isinstance(globs, str) else list(globs) or ["."]
    found = [info for p in paths for f in _source_files(os.path.join(root_dir or "", p))
             for info in _task_functions(f)]
    if absolute:
        for info in found:
            info.file = os.path.abspath(info.file)
    if filter is not None:
        found = [i for i in found if filter(i)]
    return sorted(found, key=lambda i: f"{i.file}@{i.name}")


def _source_files(path: str) -> list[str]:
    if os.path.isfile(path):
        return [path]
    files = []
    for dirpath, dirnames, filenames in os.walk(path):
        dirnames[:] = sorted(d for d in dirnames if d not in ("env", "venv", "tests")
                             and not d.startswith(("_", ".")))
        files.extend(os.path.join(dirpath, f) for f in sorted(filenames)
                     if f.endswith(".py") and not f.startswith(("_", ".")))
    return files


def _load(file: str, function: str) -> Callable[..., Task]:
    path = os.path.abspath(file)
    module_name = f"_inspect_task_{abs(hash(path))}"
    module = sys.modules.get(module_name)
    if module is None:
        spec = importlib.util.spec_from_file_location(module_name, path)
        assert spec is not None and spec.loader is not None
        module = importlib.util.module_from_spec(spec)
        sys.modules[module_name] = module
        sys.path.insert(0, os.path.dirname(path))
        try:
            spec.loader.exec_module(module)
        except BaseException:
            sys.modules.pop(module_name, None)
            raise
        finally:
            sys.path.remove(os.path.dirname(path))
    return getattr(module, function)


def resolve_tasks(spec: str, task_args: dict[str, Any]) -> list[Task]:
    """Tasks named `{file}@{name}`, `{file}`, a directory, or a registered name."""
    from ._util.error import PrerequisiteError

    file, sep, name = spec.rpartition("@")
    if not sep:
        file, name = spec, ""
    if os.path.exists(file):
        found = [i for i in list_tasks([file]) if not name or i.name == name]
        if not found:
            raise PrerequisiteError("Error: No inspect tasks were found at the specified paths.")
        return [_load(i.file, i.function)(**task_args) for i in found]
    if spec in _registry:
        return [_registry[spec](**task_args)]
    raise PrerequisiteError(f"Task named '{spec}' not found.")
