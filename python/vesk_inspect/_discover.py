"""Finding decorated functions (tasks, datasets) in Python source files without
importing them, and loading one of them when it is to be run.

Discovery reads regular files only (a named pipe or a device would block or never
end a read), walks a tree of any depth, and lets one odd entry cost that entry
alone: a file that cannot be parsed, for any reason, has no functions; an entry
that cannot be read or named is given as a `Skipped` naming it."""

from __future__ import annotations

import ast
import importlib.util
import os
import stat
import sys
from dataclasses import dataclass
from typing import Any, Iterator

from ._walk import NOT_REGULAR, NOT_TEXT, is_text, shown_name, walk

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


class Skipped:
    """An entry that discovery passed over: its path (bytes that are not UTF-8 and
    unprintable characters written as backslash escapes) and why."""

    __slots__ = ("name", "reason")

    def __init__(self, name: str, reason: str) -> None:
        self.name = shown_name(name)
        self.reason = reason

    def __repr__(self) -> str:
        return f"Skipped(name={self.name!r}, reason={self.reason!r})"


def _keep_dir(name: str) -> bool:
    return name not in _SKIP_DIRS and not name.startswith(("_", "."))


def _source_files(paths: list[str], skipped: list[Skipped]) -> Iterator[str]:
    """The .py files under the search paths; a search path that names nothing, a folder
    that cannot be read and one whose name is not UTF-8 are added to `skipped`."""
    for path in paths or ["."]:
        path = path or "."
        try:
            is_dir = stat.S_ISDIR(os.stat(path).st_mode)
        except OSError as e:
            skipped.append(Skipped(path, e.strerror or str(e)))
            continue
        if not is_dir:
            if path.endswith(".py"):
                yield path
            continue

        def unreadable(folder: str, e: OSError) -> None:
            skipped.append(Skipped(folder, f"cannot read the folder: {e.strerror or e}"))

        for folder, names in walk(path, _keep_dir, unreadable):
            if not is_text(folder):
                # Named once, at the folder whose own name is not UTF-8.
                if is_text(os.path.dirname(folder)):
                    skipped.append(Skipped(folder, NOT_TEXT))
                continue
            for fn in names:
                if fn.endswith(".py") and not fn.startswith(("_", ".")):
                    yield os.path.join(folder, fn)


def _read_source(file: str) -> bytes | str:
    """The bytes of a regular file (after following links), or why there are none. The
    file is opened without blocking, and checked again once open, so that a pipe put in
    its place cannot stall the read."""
    try:
        if not stat.S_ISREG(os.stat(file).st_mode):
            return NOT_REGULAR
        fd = os.open(file, os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC)
        with open(fd, "rb") as f:
            if not stat.S_ISREG(os.fstat(fd).st_mode):
                return NOT_REGULAR
            return f.read()
    except OSError as e:
        return e.strerror or str(e)
    except MemoryError:
        return "it is too large to read"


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
    found = _find_in_file(file, decorator)
    return found if isinstance(found, list) else []


def _find_in_file(file: str, decorator: str) -> list[Found] | str:
    """`find_in_file`, or why the file could not be read."""
    source = _read_source(file)
    if isinstance(source, str):
        return source
    try:
        return _decorated(ast.parse(source, filename=file), file, decorator)
    except Exception:
        # Not Python, or beyond the parser (RecursionError, MemoryError...).
        return []


def _decorated(tree: ast.Module, file: str, decorator: str) -> list[Found]:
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


def find(paths: list[str], decorator: str) -> list[Found | Skipped]:
    """Every decorated function under the search paths (the current directory
    when there are none), sorted by `{file}@{name}`, then the entries passed over
    (a search path that names nothing, a folder that cannot be read, a file that is
    not regular or cannot be read, a name that is not UTF-8), in the order met."""
    seen = set()
    found: list[Found] = []
    skipped: list[Skipped] = []
    for file in _source_files(paths, skipped):
        if not is_text(file):
            skipped.append(Skipped(os.path.relpath(file), NOT_TEXT))
            continue
        key = os.path.realpath(file)
        if key in seen:
            continue
        seen.add(key)
        in_file = _find_in_file(file, decorator)
        if isinstance(in_file, str):
            skipped.append(Skipped(os.path.relpath(file), in_file))
        else:
            found.extend(in_file)
    found.sort(key=lambda f: f"{f.file}@{f.name}")
    return [*found, *skipped]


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
