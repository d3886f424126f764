"""Log names whose file names look percent-encoded: every log command acts on the file the
listing names, taken as written, and on no other file."""

import os

import pytest

from conftest import own_log, run_vesk

LIVE = ["x_t_A.eval", "x_t_%41.eval"]  # listed in that order: "A" sorts after "%"
DELETED = [n + ".deleted" for n in LIVE]
ESCAPE = "a_%2F..%2F..%2Fvictim.txt%00.eval"  # decoded, it would name ../victim.txt
NESTED = "f%2Fz_t_Y.eval"  # decoded, it would name z_t_Y.eval inside the file f


def tree(root):
    """Every file and directory under `root`: its path relative to `root`, and its bytes (None
    for a directory)."""
    out = {}
    for dirpath, dirnames, filenames in os.walk(root):
        for d in dirnames:
            out[os.path.relpath(os.path.join(dirpath, d), root)] = None
        for f in filenames:
            p = os.path.join(dirpath, f)
            with open(p, "rb") as fh:
                out[os.path.relpath(p, root)] = fh.read()
    return out


def work_dir(tmp_path, entries):
    """`tmp_path/work` holding `logs/` with the files (each holding its own name) and
    directories (ending in "/") of `entries`, and `victim.txt` beside `logs/`."""
    work = tmp_path / "work"
    (work / "logs").mkdir(parents=True)
    (work / "victim.txt").write_text("victim")
    for e in entries:
        if e.endswith("/"):
            (work / "logs" / e).mkdir()
        else:
            (work / "logs" / e).write_text(e)
    return work


# Files of the log directory, command, the one file it changes and its new name (None: the
# file is removed), closing line.
CASES = [
    (LIVE, ["delete", "-y", "2"], "x_t_%41.eval", "x_t_%41.eval.deleted", "1 log deleted"),
    (LIVE, ["delete", "-y", "-p", "2"], "x_t_%41.eval", None, "1 log deleted"),
    (DELETED, ["log", "restore", "-y", "2"], "x_t_%41.eval.deleted", "x_t_%41.eval", "1 log restored"),
    (DELETED, ["log", "purge", "-y", "2"], "x_t_%41.eval.deleted", None, "1 log permanently deleted"),
    (["a_/", ESCAPE], ["delete", "-y", "-p", "1"], ESCAPE, None, "1 log deleted"),
    (["a_/", ESCAPE], ["delete", "-y", "1"], ESCAPE, ESCAPE + ".deleted", "1 log deleted"),
    (["f", NESTED], ["delete", "-y", "1"], NESTED, NESTED + ".deleted", "1 log deleted"),
    (["f", NESTED], ["delete", "-y", "-p", "1"], NESTED, None, "1 log deleted"),
]


@pytest.mark.parametrize("entries, args, named, renamed, closing", CASES,
                         ids=[" ".join(c[1]) + " " + c[2] for c in CASES])
def test_file_operations_change_only_the_listed_file(tmp_path, entries, args, named, renamed, closing):
    work = work_dir(tmp_path, entries)
    before = tree(work)
    r = run_vesk(args, work)
    assert r.returncode == 0, r.stderr
    assert r.stderr.endswith(closing + "\n"), r.stderr
    expected = dict(before)
    content = expected.pop(os.path.join("logs", named))
    if renamed:
        expected[os.path.join("logs", renamed)] = content
    assert tree(work) == expected


def test_info_names_the_file_as_written(tmp_path):
    work = work_dir(tmp_path, [])
    for name in LIVE:
        (work / "logs" / name).write_bytes(own_log("eval").read_bytes())
    r = run_vesk(["log", "info", "-v", "%41"], work)
    assert r.returncode == 0, r.stderr
    assert "logs/x_t_%41.eval" in r.stdout and "x_t_A" not in r.stdout, r.stdout
