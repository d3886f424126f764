"""Listing and reading evaluation logs for vesk.

Active logs are listed and read through the framework.  Soft-deleted logs (the
log's file with ".deleted" appended) are invisible to the framework, so they are
found here and read through a link that carries the log's own extension.

What vesk is handed is normalised so that one odd file or a newer framework
cannot break a whole listing or log view:
- only logs whose file name yields a log ID (an "_" before its last ".");
- only regular files (after following links) are logs: a named pipe or a device
  would block or never end a read;
- an entry that cannot be listed (a name below the log directory that is not
  UTF-8, a file gone between the directory scan and its stat, a dangling link,
  anything but a regular file) is given as an `Unlisted` naming it, so that vesk
  can say so and list the others; so is a folder below the log directory that
  cannot be read (the framework would pass over it without a word);
- a log directory that does not exist, is not a directory or cannot be read fails
  with its OSError, never lists as empty;
- only transcript events of the kinds vesk knows;
- a tool choice that names a function is given as the word "any";
- a stop reason outside the known words is given as "unknown";
- empty start/completion times of a log still being written are filled from
  the times that are known.
"""

from __future__ import annotations

import os
import re
import stat
import tempfile
from dataclasses import dataclass, field
from typing import Any

from inspect_ai.log import list_eval_logs, read_eval_log as _framework_read

from ._walk import NOT_REGULAR, NOT_TEXT, is_text, shown_name, walk

DELETED_SUFFIX = ".deleted"

EVENT_KINDS = frozenset({
    "sample_init", "sample_limit", "sandbox", "state", "store", "model", "tool",
    "approval", "input", "score", "error", "logger", "info", "span_begin", "span_end",
    "step", "subtask",
})
TOOL_CHOICES = frozenset({"auto", "any", "none"})
STOP_REASONS = frozenset({"stop", "max_tokens", "model_length", "tool_calls",
                          "content_filter", "unknown"})

_LOG_JSON_NAME = re.compile(r"^\d{4}-\d{2}-\d{2}T\d{2}[:-]\d{2}[:-]\d{2}.*$")


@dataclass(slots=True, eq=False, repr=False)
class LogInfo:
    """A soft-deleted log in a listing, shaped like the framework's entries."""

    name: str
    size: int
    mtime: float
    task: str
    task_id: str
    type: str = field(default="file", init=False)
    suffix: None = field(default=None, init=False)

    def __repr__(self) -> str:
        return f"LogInfo(name={self.name!r}, task={self.task!r}, mtime={self.mtime!r})"


class Unlisted:
    """An entry of a log directory that cannot be listed: its path (bytes that are
    not UTF-8 and unprintable characters written as backslash escapes), why, and
    whether it is a folder that cannot be read."""

    __slots__ = ("name", "reason", "folder")

    def __init__(self, name: str, reason: str, folder: bool = False) -> None:
        self.name = shown_name(_path(name))
        self.reason = reason
        self.folder = folder

    def __repr__(self) -> str:
        return f"Unlisted(name={self.name!r}, reason={self.reason!r}, folder={self.folder!r})"


def has_log_id(name: str) -> bool:
    """Whether a log's file name has an "_" followed, later, by a "."."""
    base = os.path.basename(_path(name))
    cut = base.rfind("_")
    return cut >= 0 and "." in base[cut + 1:]


def list_logs(log_dir: str, deleted: bool) -> list:
    """The logs of a directory (searched recursively): the active ones, or the
    soft-deleted ones when `deleted` is true; then an `Unlisted` for each folder below
    it that cannot be read. A directory that cannot be listed raises its OSError."""
    unread: list = []
    if deleted:
        infos = _walk_logs(_log_files(log_dir, DELETED_SUFFIX, unread), DELETED_SUFFIX)
    else:
        files = list(_log_files(log_dir, "", unread))
        if any(not isinstance(st, os.stat_result) for _, _, st in files):
            # The framework would fail on such an entry, or block reading it.
            infos = _walk_logs(files, "")
        else:
            try:
                infos = list_eval_logs(log_dir)
            except OSError:
                # An entry went away between the framework's scan and its stat: walk the
                # directory here again, one entry at a time.
                unread = []
                infos = _walk_logs(_log_files(log_dir, "", unread), "")
            except RecursionError:
                # The framework's walk recurses: a deeper tree is listed from the walk here.
                infos = _walk_logs(files, "")
    # The directory's own path is taken as given, whatever its bytes: only what lies below
    # it has to be text.
    root = os.path.join(os.path.abspath(_path(log_dir)), "")
    out = []
    for i in infos:
        if isinstance(i, Unlisted):
            out.append(i)
        elif has_log_id(i.name):
            path = _path(i.name)
            below = path[len(root):] if path.startswith(root) else path
            out.append(i if is_text(below) else Unlisted(i.name, NOT_TEXT))
    return out + unread


def read_eval_log(name: str, header_only: bool = False) -> Any:
    """One log (without its samples when `header_only`), normalised for vesk. A log that is
    not a regular file fails with ValueError "{path}: it is not a regular file"."""
    path = _path(name)
    if _stat(path) == NOT_REGULAR:
        raise ValueError(f"{path}: {NOT_REGULAR}")
    if name.endswith(DELETED_SUFFIX):
        log = _read_deleted(name, header_only)
    else:
        log = _framework_read(name, header_only=header_only)
    return normalise_log(log)


# ---- normalising ------------------------------------------------------------------

def normalise_log(log: Any) -> Any:
    """The log, changed in place as the module's description says."""
    stats = log.stats
    if stats is not None:
        if not stats.started_at:
            stats.started_at = log.eval.created
        if not stats.completed_at:
            stats.completed_at = stats.started_at
    for sample in log.samples or ():
        _normalise_output(sample.output)
        events = sample.events
        if events:
            kept = [e for e in events if getattr(e, "event", None) in EVENT_KINDS]
            if len(kept) != len(events):
                sample.events = kept
            for e in kept:
                if e.event == "model":
                    if not isinstance(e.tool_choice, str) or e.tool_choice not in TOOL_CHOICES:
                        e.tool_choice = _tool_choice_word(e.tool_choice)
                    _normalise_output(e.output)
    return log


def _tool_choice_word(choice: Any) -> str:
    # A choice naming one function obliges the model to call a tool.
    if isinstance(choice, str):
        return choice if choice in TOOL_CHOICES else "auto"
    return "any"


def _normalise_output(output: Any) -> None:
    if output is None:
        return
    for choice in output.choices or ():
        if choice.stop_reason not in STOP_REASONS:
            choice.stop_reason = "unknown"


# ---- soft-deleted logs -------------------------------------------------------------

def _path(name: str) -> str:
    if name.startswith("file://"):
        return name[len("file://"):]
    return name


def _is_log_file(base: str) -> bool:
    if base.endswith(".eval"):
        return True
    return base.endswith(".json") and _LOG_JSON_NAME.match(base) is not None


def _read_deleted(name: str, header_only: bool) -> Any:
    path = os.path.abspath(_path(name))
    live_name = os.path.basename(path)[: -len(DELETED_SUFFIX)]
    with tempfile.TemporaryDirectory(prefix="vesk-") as tmp:
        link = os.path.join(tmp, live_name)
        os.symlink(path, link)
        log = _framework_read(link, header_only=header_only)
    log.location = name
    return log


def _stat(path: str) -> Any:
    """The status of the file at `path` after following links, or why it is no log: the
    error's text, or `NOT_REGULAR`."""
    try:
        st = os.stat(path)
    except OSError as e:
        return e.strerror or str(e)
    return st if stat.S_ISREG(st.st_mode) else NOT_REGULAR


def _log_files(log_dir: str, suffix: str, unread: list) -> Any:
    """(path, log's own name, `_stat` of the path) of each file of a directory (searched
    recursively) whose name ends in `suffix` after a log's own name (".deleted" for
    soft-deleted logs, "" for active ones). A folder below it that cannot be read is added
    to `unread` as an `Unlisted`; the directory itself raises its OSError."""
    root = _path(log_dir)

    def on_error(folder: str, error: OSError) -> None:
        if folder == root:
            raise error
        unread.append(Unlisted(os.path.abspath(folder), error.strerror or str(error), folder=True))

    for dirpath, filenames in walk(root, on_error=on_error):
        for fn in filenames:
            live = fn[: len(fn) - len(suffix)]
            if not fn.endswith(suffix) or not _is_log_file(live) or (not suffix and fn.endswith(DELETED_SUFFIX)):
                continue
            path = os.path.abspath(os.path.join(dirpath, fn))
            yield path, live, _stat(path)


def _walk_logs(files: Any, suffix: str) -> list:
    """The logs of `files` (entries of `_log_files`), as the framework lists them; an entry
    that is no log is an `Unlisted`."""
    out = []
    for path, live, st in files:
        name = "file://" + path
        if not isinstance(st, os.stat_result):
            out.append(Unlisted(name, st))
            continue
        task, task_id = _task_from_name(live)
        if task is None:
            try:
                header = _read_deleted(name, True) if suffix else _framework_read(path, header_only=True)
                task, task_id = header.eval.task, header.eval.task_id
            except Exception:
                task, task_id = "", ""
        out.append(LogInfo(name, st.st_size, st.st_mtime * 1000.0, task, task_id))
    return out


def _task_from_name(base: str) -> tuple:
    parts = base.rsplit(".", 1)[0].split("_")
    if len(parts) >= 3:
        return parts[1], parts[-1].split("-")[0]
    return None, None
