"""Finding decorated functions (tasks, datasets) in Python source files without
importing them, and loading one of them when it is to be run."""

from __future__ import annotations

import ast
import importlib.util
import os
import sys
from dataclasses import dataclass
from typing import Any, Iterator

_SKIP_DIRS = frozenset({"env", "venv", "tests"})


@dataclass(slots=True, eq=False, repr=False)
class Found:
    """A decorated function found in a source file."""

    file: str
    name: str
    attribs: dict
    function: str

    def __repr__(self) -> str:
        return f"{type(self).__name__}(file={self.file!r}, name={self.name!r}, attribs={self.attribs!r})"


def _source_files(paths: list[str]) -> Iterator[str]:
    for path in paths or ["."]:
        path = path or "."
        if os.path.isfile(path):
            if path.endswith(".py"):
                yield path
            continue
        for dirpath, dirnames, filenames in os.walk(path):
            dirnames[:] = sorted(d for d in dirnames
                                 if d not in _SKIP_DIRS and not d.startswith(("_", ".")))
            for fn in sorted(filenames):
                if fn.endswith(".py") and not fn.startswith(("_", ".")):
                    yield os.path.join(dirpath, fn)


def _decorator_call(dec: ast.expr, decorator: str) -> ast.Call | bool:
    """The decorator's call when it is `@name(...)`, True for a bare `@name`,
    False when it is another decorator."""
    target = dec.func if isinstance(dec, ast.Call) else dec
    if isinstance(target, ast.Name):
        match = target.id == decorator
    elif isinstance(target, ast.Attribute):
        match = target.attr == decorator
    else:
        match = False
    if not match:
        return False
    return dec if isinstance(dec, ast.Call) else True


def find_in_file(file: str, decorator: str) -> list[Found]:
    """The top-level functions of one file decorated with `@decorator` or
    `@decorator(...)`; literal keyword arguments become attributes (`name`
    renames), and the docstring is added as `__doc__`.  A file that cannot be
    parsed has none."""
    try:
        with open(file, "rb") as f:
            tree = ast.parse(f.read(), filename=file)
    except (SyntaxError, ValueError, UnicodeDecodeError, OSError):
        return []
    out = []
    for node in tree.body:
        if not isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)):
            continue
        for dec in node.decorator_list:
            call = _decorator_call(dec, decorator)
            if call is False:
                continue
            name = node.name
            attribs: dict[str, Any] = {}
            if isinstance(call, ast.Call):
                for kw in call.keywords:
                    if kw.arg is None:
                        continue
                    try:
                        value = ast.literal_eval(kw.value)
                    except (ValueError, TypeError, SyntaxError, MemoryError, RecursionError):
                        continue
                    if kw.arg == "name":
                        if isinstance(value, str):
                            name = value
                    else:
                        attribs[kw.arg] = value
            attribs["__doc__"] = ast.get_docstring(node)
            out.append(Found(os.path.relpath(file), name, attribs, node.name))
            break
    return out


def find(paths: list[str], decorator: str) -> list[Found]:
    """Every decorated function under the search paths (the current directory
    when there are none), sorted by `{file}@{name}`."""
    seen = set()
    found = []
    for file in _source_files(paths):
        key = os.path.realpath(file)
        if key in seen:
            continue
        seen.add(key)
        found.extend(find_in_file(file, decorator))
    found.sort(key=lambda f: f"{f.file}@{f.name}")
    return found


def load_function(file: str, name: str, decorator: str, kind: str) -> Any:
    """Import a source file and give its function registered as `name`."""
    match = next((f for f in find_in_file(file, decorator) if f.name == name), None)
    if match is None:
        raise ValueError(f"{kind} '{name}' not found in {file}")
    path = os.path.abspath(file)
    module_name = f"_vesk_{kind}_{abs(hash(path))}"
    spec = importlib.util.spec_from_file_location(module_name, path)
    if spec is None or spec.loader is None:
        raise ImportError(f"cannot load {file}")
    module = importlib.util.module_from_spec(spec)
    folder = os.path.dirname(path)
    sys.path.insert(0, folder)
    sys.modules[module_name] = module
    try:
        spec.loader.exec_module(module)
    except BaseException:
        sys.modules.pop(module_name, None)
        raise
    finally:
        try:
            sys.path.remove(folder)
        except ValueError:
            pass
    return getattr(module, match.function)
