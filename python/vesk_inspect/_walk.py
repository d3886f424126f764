"""Walking a directory tree of any depth and any names, one entry at a time, and naming the
entries it meets."""

from __future__ import annotations

import os
from typing import Callable, Iterator

NOT_REGULAR = "it is not a regular file"
NOT_TEXT = "its name is not valid UTF-8"


def shown_name(path: str) -> str:
    """A path as it may be shown: bytes that are not UTF-8 and unprintable characters written
    as backslash escapes."""
    text = os.fsencode(path).decode("utf-8", "backslashreplace")
    return "".join(c if c.isprintable() else repr(c)[1:-1] for c in text)


def is_text(name: str) -> bool:
    """Whether a name (decoded by the file system's encoding) is valid UTF-8."""
    try:
        name.encode("utf-8")
        return True
    except UnicodeEncodeError:
        return False


def walk(root: str, keep_dir: Callable[[str], bool] | None = None,
         on_error: Callable[[str, OSError], None] | None = None) -> Iterator[tuple[str, list[str]]]:
    """(folder, names of its entries that are not folders) for `root` and each folder below it,
    top-down, in the order of their sorted names, without recursion.  Links to folders are not
    followed, and are given with the other entries.  A folder is entered only when `keep_dir`
    (given its name) accepts it; a folder that cannot be read is passed to `on_error` with the
    error and skipped."""
    stack = [root]
    while stack:
        folder = stack.pop()
        dirs: list[str] = []
        others: list[str] = []
        try:
            with os.scandir(folder) as it:
                for entry in it:
                    try:
                        is_dir = entry.is_dir(follow_symlinks=False)
                    except OSError:
                        is_dir = False
                    (dirs if is_dir else others).append(entry.name)
        except OSError as e:
            if on_error is not None:
                on_error(folder, e)
            continue
        yield folder, sorted(others)
        kept = sorted(d for d in dirs if keep_dir is None or keep_dir(d))
        stack.extend(os.path.join(folder, d) for d in reversed(kept))
