"""Listing logs, soft-deleted logs, and what the companion filters out of a listing."""

import json
import os
import re
import shutil
import signal
import sys
from pathlib import Path

import pytest

from conftest import SOURCE
from nobody import as_nobody, open_tmp  # noqa: F401 (a fixture)
from inspect_ai.log import list_eval_logs
from vesk_inspect.log import has_log_id, list_logs, read_eval_log

# Copies of the own logs (task "greeting") named as the framework names logs, for a task other
# than the one inside, so that a listing shows whether it took the task from the name or the log.
A = "2024-11-05T13-31-45-05-00_input-task_JsonLogId.json"
B = "2024-11-05T13-32-37-05-00_input-task_EvalLogId.eval"


@pytest.fixture
def listing(own_logs):
    """The log to copy for each name: A and "ignore.json" the own `.json` log, B and
    "custom.eval" the own `.eval` one."""
    return {A: own_logs["json"], "ignore.json": own_logs["json"], B: own_logs["eval"], "custom.eval": own_logs["eval"]}


@pytest.fixture
def logdir(tmp_path, listing):
    """Logs with distinct times (A oldest), a nested folder, and a file that is no log."""
    d = tmp_path / "logs"
    (d / "nested").mkdir(parents=True)
    for i, name in enumerate([A, "custom.eval", "ignore.json"]):
        shutil.copy(listing[name], d / name)
        os.utime(d / name, (1_700_000_000 + i, 1_700_000_000 + i))
    shutil.copy(listing[B], d / "nested" / B)
    os.utime(d / "nested" / B, (1_700_000_010, 1_700_000_010))
    (d / "notes.txt").write_text("not a log")
    return d


def test_framework_listing(logdir, own_logs):
    infos = list_eval_logs(str(logdir))
    # any .eval counts, a .json only with a timestamped name; newest first
    assert [os.path.basename(i.name) for i in infos] == [B, "custom.eval", A]
    assert all(i.name.startswith("file://" + str(logdir)) for i in infos)
    assert infos[0].mtime == pytest.approx(1_700_000_010_000)
    # a name that does not say the task and ID is read for them
    task_id = read_eval_log(own_logs["eval"], True).eval.task_id
    assert [(i.task, i.task_id) for i in infos] == [
        ("input-task", "EvalLogId"), ("greeting", task_id), ("input-task", "JsonLogId")]
    assert list_eval_logs(str(logdir / "missing")) == []
    # A file given for the folder is listed as itself when its name is a log's.
    assert [i.name for i in list_eval_logs(str(logdir / A))] == ["file://" + str(logdir / A)]
    assert list_eval_logs(str(logdir / "notes.txt")) == []
    assert [os.path.basename(i.name) for i in list_eval_logs(str(logdir), recursive=False)] == ["custom.eval", A]


def test_companion_lists_only_names_with_a_log_id(logdir):
    names = [os.path.basename(i.name) for i in list_logs(str(logdir), False)]
    assert names == [B, A]


@pytest.mark.parametrize("name,ok", [
    ("logs/2025-01-01T10-00-00+00-00_arith_Xy12.eval", True),
    ("logs/x_y.eval.deleted", True),
    ("/runs/my_logs/custom.eval", False),   # the only "_" is in a folder name
    ("logs/x_y", False),
    ("file:///a/b_c.json", True),
])
def test_has_log_id(name, ok):
    assert has_log_id(name) is ok


def test_soft_deleted_logs_are_listed_and_read(logdir):
    for name in (A, "custom.eval"):
        os.rename(logdir / name, logdir / (name + ".deleted"))
    active = [os.path.basename(i.name) for i in list_logs(str(logdir), False)]
    deleted = list_logs(str(logdir), True)
    assert active == [B]
    assert [os.path.basename(i.name) for i in deleted] == [A + ".deleted"]
    info = deleted[0]
    assert info.name == "file://" + str(logdir / (A + ".deleted"))
    assert info.task == "input-task" and info.mtime == pytest.approx(1_700_000_000_000)
    for header_only in (True, False):
        log = read_eval_log(info.name, header_only)
        assert log.location == info.name and log.eval.task == "greeting"
        assert (log.samples is None) == header_only


def test_read_eval_log_accepts_file_uris(logdir):
    odd = logdir / "run #1?x%20"
    os.rename(logdir / "nested", odd)
    [info] = [i for i in list_logs(str(logdir), False) if B in i.name]
    uri = "file://" + str(odd / B)
    assert info.name == uri
    log = read_eval_log(uri)
    assert log.location == uri and len(log.samples) == 2


@pytest.fixture
def deadline():
    """Fails a test that blocks for 20 s (opening a named pipe, say) instead of hanging."""
    def expire(*_):
        raise TimeoutError("blocked for 20 s")
    previous = signal.signal(signal.SIGALRM, expire)
    signal.alarm(20)
    yield
    signal.alarm(0)
    signal.signal(signal.SIGALRM, previous)


def test_entries_that_cannot_be_listed_are_named_and_the_rest_listed(logdir, listing, deadline):
    from vesk_inspect.log import Unlisted
    bad = b"2024-01-01T00-00-00+00-00_popul\xff_abc123.json"
    shutil.copy(listing[A], os.path.join(os.fsencode(str(logdir)), bad))
    (logdir / "2024-01-02T00-00-00+00-00_gone_abc456.eval").symlink_to(logdir / "missing.eval")
    # Neither is a regular file: reading the pipe blocks, the device never ends (/dev/zero).
    os.mkfifo(logdir / "2024-01-04T00-00-00+00-00_x.json")
    (logdir / "2024-01-05T00-00-00+00-00_dev_x.eval").symlink_to("/dev/null")
    for deleted in (False, True):
        if deleted:
            for name in (A, B):
                src = logdir / name if name == A else logdir / "nested" / name
                os.rename(src, str(src) + ".deleted")
            (logdir / "2024-01-03T00-00-00+00-00_gone_abc789.eval.deleted").symlink_to(logdir / "missing")
            os.mkfifo(logdir / "2024-01-06T00-00-00+00-00_x.json.deleted")
        infos = list_logs(str(logdir), deleted)
        unlisted = sorted((os.path.basename(i.name), i.reason) for i in infos if isinstance(i, Unlisted))
        listed = sorted(os.path.basename(i.name) for i in infos if not isinstance(i, Unlisted))
        if deleted:
            assert listed == [A + ".deleted", B + ".deleted"]
            assert unlisted == [("2024-01-03T00-00-00+00-00_gone_abc789.eval.deleted", "No such file or directory"),
                                ("2024-01-06T00-00-00+00-00_x.json.deleted", "it is not a regular file")]
        else:
            assert listed == [A, B]
            assert unlisted == [("2024-01-01T00-00-00+00-00_popul\\xff_abc123.json", "its name is not valid UTF-8"),
                                ("2024-01-02T00-00-00+00-00_gone_abc456.eval", "No such file or directory"),
                                ("2024-01-04T00-00-00+00-00_x.json", "it is not a regular file"),
                                ("2024-01-05T00-00-00+00-00_dev_x.eval", "it is not a regular file")]


@pytest.mark.parametrize("name", ["2024-01-04T00-00-00+00-00_x.json", "2024-01-04T00-00-00+00-00_x.json.deleted",
                                  "2024-01-05T00-00-00+00-00_dev_x.eval"])
def test_a_log_that_is_not_a_regular_file_is_refused_without_reading(tmp_path, deadline, name):
    path = tmp_path / name
    if "dev" in name:
        path.symlink_to("/dev/null")
    else:
        os.mkfifo(path)
    for header_only in (True, False):
        with pytest.raises(ValueError, match="^" + re.escape(f"{path}: it is not a regular file") + "$"):
            read_eval_log("file://" + str(path), header_only)


@pytest.mark.parametrize("deleted", [False, True])
@pytest.mark.parametrize("given, error", [
    ("missing", FileNotFoundError),
    ("notes.txt", NotADirectoryError),
    (A, NotADirectoryError),  # the framework would list this file as a log
])
def test_a_log_directory_that_cannot_be_listed_raises(logdir, given, error, deleted):
    with pytest.raises(error):
        list_logs(str(logdir / given), deleted)


LIST_AS_NOBODY = """
import json, sys
from vesk_inspect.log import Unlisted, list_logs
out = []
for deleted in (False, True):
    out.append([[i.name, i.reason, i.folder] if isinstance(i, Unlisted) else i.name
                for i in list_logs(sys.argv[1], deleted)])
try:
    list_logs(sys.argv[2], False)
except OSError as e:
    out.append([type(e).__name__, e.filename])
print(json.dumps(out))
"""


def test_a_folder_that_cannot_be_read_is_named_and_the_rest_listed(open_tmp, listing):
    logs = open_tmp / "logs"
    for folder in ("locked", "open"):
        (logs / folder).mkdir(parents=True)
    for name, deleted in ((A, ""), (B, ".deleted")):
        shutil.copy(listing[name], logs / "open" / (name + deleted))
        shutil.copy(listing[name], logs / "locked" / (name + deleted))
    os.chmod(logs / "locked", 0o700)  # root's alone
    r = as_nobody(LIST_AS_NOBODY, str(logs), str(logs / "locked"))
    assert r.returncode == 0, r.stderr
    active, deleted, root_error = json.loads(r.stdout)
    unread = [str(logs / "locked"), "Permission denied", True]
    assert active == ["file://" + str(logs / "open" / A), unread]
    assert deleted == ["file://" + str(logs / "open" / (B + ".deleted")), unread]
    # The log directory itself is no empty listing.
    assert root_error == ["PermissionError", str(logs / "locked")]


def test_a_tree_of_any_depth_is_listed(tmp_path, monkeypatch, listing):
    top = tmp_path / "logs"
    top.mkdir()
    monkeypatch.chdir(top)  # paths of 1,100 folders are too long to name whole
    depth = 0
    try:
        for depth in range(1, 1101):
            os.mkdir("d")
            os.chdir("d")
        shutil.copy(listing[A], A)
        shutil.copy(listing[B], B + ".deleted")
        for deleted, name in ((False, A), (True, B + ".deleted")):
            [info] = list_logs(str(top), deleted)
            assert info.name.endswith("/d/" + name), deleted
    finally:
        # Removed from the bottom up: a recursive removal fails at this depth.
        for name in os.listdir("."):
            os.remove(name)
        for _ in range(depth):
            os.chdir("..")
            os.rmdir("d")
