"""The log commands on log files: list, info, delete, restore and purge, run on copies of the
project's own logs in a temporary log directory; confirmations are answered in a pseudo-terminal."""

import json
import os
import re
import time

import pexpect
import pytest

from as_nobody import open_tmp, run_as_nobody  # noqa: F401 (a fixture)
from conftest import VESK, own_log, own_log_copy, run_vesk, spawn_vesk

SGR = re.compile(r"\x1b\[[0-9;]*m")
CSI = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]")
GUTTER = re.compile(r"^[│├]  (?=[╭│├╰])")  # a prompt line's left edge before a table

# The project's own logs copied into the log directory under these names, and what the listing
# makes of them: file names sort in descending order, which gives the list numbers. Two are the
# own .json log with its header changed (keys joined by "."); the last two listed are one log ID
# written twice, as a retried run is.
COPIED = [  # file name, own log kind, header changes
    ("2025-06-05T09-00-00+00-00_greeting_Dn4sWq8RzT2vKmXe6JpLa1.json", "json", {"eval.dataset.name": "greetings"}),
    ("2025-06-04T09-00-00+00-00_greeting_Cx7hTq3LbV9nRmWe2KpZa5.json", "json",
     {"status": "cancelled", "eval.model": "mockllm/other"}),
    ("2025-06-03T09-00-00+00-00_failing_Fa3kPz6QwN8yHtLc4VmRb2.eval", "error", {}),
    ("2025-06-02T09-00-00+00-00_greeting_Ev5mRt8KqW2zLpXn7BcYd3.eval", "eval", {}),
    ("2025-06-01T09-00-00+00-00_greeting_Js6nVb2XcM9qTrLw4HzKe8.json", "json", {}),
    ("2025-05-01T09-00-01+00-00_failing_Rt9wYp4DfG7sKaZm2QxNc6.eval", "error", {}),
    ("2025-05-01T09-00-00+00-00_failing_Rt9wYp4DfG7sKaZm2QxNc6.eval", "error", {}),
    ("custom.eval", "eval", {}),  # no log ID in its name: never listed
]
FILES = [name for name, _, _ in COPIED[:-1]]
ROWS = [  # number, short ID, task, status, model, dataset
    ("1", "Dn4sWq", "greeting", "success", "mockllm/model", "greetings"),
    ("2", "Cx7hTq", "greeting", "cancelled", "mockllm/other", ""),
    ("3", "Fa3kPz", "failing", "error", "mockllm/model", ""),
    ("4", "Ev5mRt", "greeting", "success", "mockllm/model", ""),
    ("5", "Js6nVb", "greeting", "success", "mockllm/model", ""),
    ("6", "Rt9wYp", "failing", "error", "mockllm/model", ""),
    ("7", "Rt9wYp", "failing", "error", "mockllm/model", ""),
]


def copy_log(index, directory):
    """Copies the log of `COPIED[index]` into `directory`, its header changed; the copy's path."""
    name, kind, changes = COPIED[index]
    dest = own_log_copy(kind, directory, name)
    if changes:
        log = json.loads(dest.read_text())
        for path, value in changes.items():
            *parents, key = path.split(".")
            target = log
            for part in parents:
                target = target[part]
            target[key] = value
        dest.write_text(json.dumps(log))
    return dest


def clean_lines(text):
    """The lines of terminal output as they stay on screen: a carriage return inside a line
    starts it again (the spinner is overwritten that way); control sequences are dropped."""
    return [CSI.sub("", line.rstrip("\r").rsplit("\r", 1)[-1]) for line in text.split("\n")]


def table_rows(text):
    """The cells of the data rows of a rendered table (styles and a prompt line's edge dropped)."""
    out = []
    lines = [GUTTER.sub("", line) for line in clean_lines(text)]
    if "├" not in "".join(lines):
        return out
    start = next(i for i, line in enumerate(lines) if line.startswith("├")) + 1
    for line in lines[start:]:
        if not line.startswith("│"):
            break
        out.append(tuple(c.strip() for c in line.strip("│").split("│")))
    return out


@pytest.fixture
def logs(tmp_path):
    """A working directory with a `logs` directory holding the logs of `COPIED`."""
    d = tmp_path / "logs"
    d.mkdir()
    for index in range(len(COPIED)):
        copy_log(index, d)
    # Modified an hour ago, so the relative times are steady.
    hour_ago = time.time() - 3600
    for name in os.listdir(d):
        os.utime(d / name, (hour_ago, hour_ago))
    return d


def cut_of(cell, full):
    """Whether a cell shows `full`, whole or cut to fit with "…"."""
    return cell == full or (cell.endswith("…") and full.startswith(cell[:-1]))


def tty_output(args, cwd, rows=40, cols=200):
    child = spawn_vesk(args, cwd, rows=rows, cols=cols)
    child.expect(pexpect.EOF)
    child.close()
    return child.exitstatus, "\n".join(clean_lines(child.before))


def on_disk(d):
    return sorted(os.listdir(d))


# ---- list -----------------------------------------------------------------------------------

def test_list_shows_the_logs_in_order_with_every_column(logs):
    child = spawn_vesk(["list"], logs.parent)
    child.expect(pexpect.EOF)
    child.close()
    assert child.exitstatus == 0
    rows = table_rows(child.before)
    assert [r[:3] + r[4:7] for r in rows] == ROWS
    assert all(r[3] == "" and r[7] == "an hour ago" for r in rows)
    header = [SGR.sub("", l) for l in child.before.splitlines() if "│ #" in SGR.sub("", l)][0]
    assert [c.strip() for c in header.strip().strip("│").split("│")] == [
        "#", "Id", "Task", "Type", "Status", "Model", "Dataset", "Modified"]
    assert "Showing" not in child.before


def test_list_without_a_terminal_fits_60_columns_and_keeps_table_colours(logs):
    r = run_vesk(["log", "list", "--log-dir", str(logs)], logs.parent)
    assert r.returncode == 0, r.stderr
    lines = r.stdout.splitlines()
    assert all(len(SGR.sub("", l)) == 60 for l in lines)
    assert "\x1b[96m1\x1b[39m" in r.stdout and "\x1b[31merror\x1b[39m" in r.stdout
    assert [row[0] for row in table_rows(r.stdout)] == [str(i) for i in range(1, 8)]


@pytest.mark.parametrize("args, shown, footer", [
    (["-l", "3"], 3, "Showing 3 of 7 (-m for more)"),
    (["--limit", "0"], 0, "Showing 0 of 7 (-m for more)"),
    (["-l", "7"], 7, None),
    (["-a"], 7, None),
])
def test_list_limits(logs, args, shown, footer):
    r = run_vesk(["list", *args], logs.parent)
    assert r.returncode == 0, r.stderr
    rows = table_rows(r.stdout)
    assert [row[0] for row in rows] == [str(i) for i in range(1, shown + 1)]
    assert all(cut_of(row[2], want[2]) for row, want in zip(rows, ROWS))
    if shown == 0:
        assert r.stdout.startswith("No logs found\n")
    tail = r.stdout.splitlines()[-1]
    assert (tail == footer) if footer else not tail.startswith("Showing")


def test_list_pages_by_terminal_height(logs):
    # 10 rows leave pages of 3 logs; -m doubles that.
    for args, shown in ([], 3), (["-m"], 6), (["-mm"], 7):
        child = spawn_vesk(["list", *args], logs.parent, rows=10)
        child.expect(pexpect.EOF)
        child.close()
        assert child.exitstatus == 0
        assert len(table_rows(child.before)) == shown
        plain = SGR.sub("", child.before)
        assert (f"Showing {shown} of 7 (-m for more)" in plain) == (shown < 7)


@pytest.mark.parametrize("args, message", [
    (["-m", "-l", "5", "-a"], "--more and --limit cannot both be used"),
    (["-m", "-a"], "--more and --all cannot both be used"),
    (["-l", "5", "-a"], "--all and --limit cannot both be used"),
])
def test_list_option_conflicts(logs, args, message):
    r = run_vesk(["list", *args], logs.parent)
    assert (r.returncode, r.stdout, r.stderr) == (1, "", message)


def test_missing_log_directory_is_named(tmp_path):
    for args in (["list"], ["log", "info", "x"], ["delete", "1"], ["log", "purge", "--all"],
                 ["log", "restore", "1"]):
        r = run_vesk([*args, "--log-dir", "nowhere/logs"], tmp_path)
        assert (r.returncode, r.stdout, r.stderr) == (1, "", "Logs directory 'nowhere/logs' does not exist"), args
    r = run_vesk(["list"], tmp_path)
    assert r.stderr == "Logs directory 'logs' does not exist"
    r = run_vesk(["list"], tmp_path, INSPECT_LOG_DIR="gone")
    assert r.stderr == "Logs directory 'gone' does not exist"


def test_empty_directory_and_unreadable_header(tmp_path):
    d = tmp_path / "logs"
    d.mkdir()
    r = run_vesk(["list"], tmp_path)
    assert (r.returncode, r.stdout) == (0, "No logs found\n")
    (d / "2024-01-01T00-00-00+00-00_broken_Zz9.json").write_text("{not json")
    copy_log(0, d)
    r = run_vesk(["list"], tmp_path)
    assert r.returncode == 0
    rows = table_rows(r.stdout)
    assert rows[1][:2] == ("2", "Zz9") and rows[1][3:] == ("?",) * 5
    assert r.stdout.endswith("One or more logs could not be loaded. See above for details.\n")
    # The record ends with the reason.
    assert "Error reading Zz9: JSONDecodeError: Expecting value: line 1 column 2" in r.stderr, r.stderr


def test_deleted_listing(logs):
    os.rename(logs / FILES[2], logs / (FILES[2] + ".deleted"))
    status, out = tty_output(["list", "-d"], logs.parent)
    assert [row[:3] for row in table_rows(out)] == [("1", "Fa3kPz", "failing")]
    r = run_vesk(["list"], logs.parent)
    assert len(table_rows(r.stdout)) == 6


# ---- info -----------------------------------------------------------------------------------

def info_rows(text):
    lines = [SGR.sub("", l) for l in text.splitlines() if l.startswith("│") or SGR.sub("", l).startswith("│")]
    return [tuple(c.strip() for c in SGR.sub("", l).strip("│").split("│")) for l in lines]


def test_info_by_id_prefix(logs):
    r = run_vesk(["log", "info", "Ev5m"], logs.parent)
    assert r.returncode == 0, r.stderr
    assert info_rows(r.stdout) == [
        ("Log", "Ev5mRt8KqW2zLpXn7BcYd3"), ("Task", "greeting"), ("Created", info_rows(r.stdout)[2][1]),
        ("Status", "success"), ("Dataset", ""), ("Samples", "2"), ("Model", "mockllm/model")]
    # The own logs were written by this test run: a moment ago.
    assert re.fullmatch(r"now|\d+ seconds ago|a minute ago|\d+ minutes ago", info_rows(r.stdout)[2][1])
    assert "\x1b[96mEv5mRt8KqW2zLpXn7BcYd3\x1b[39m" in r.stdout

    status, out = tty_output(["log", "info", "Dn4sWq", "-v"], logs.parent)
    assert status == 0, out
    rows = dict(info_rows(out))
    assert rows["File"] == "logs/" + FILES[0]
    assert list(rows)[-3:] == ["File", "Eval Id", "Run Id"]
    status, out = tty_output(["log", "info", "Dn4sWq", "-v"], logs)
    assert dict(info_rows(out))["File"] == FILES[0]


def test_info_of_a_log_with_an_error(tmp_path):
    d = tmp_path / "logs"
    d.mkdir()
    with open(own_log("json")) as f:
        log = json.load(f)
    # The error goes before the samples, where the framework writes it.
    log = {k: v for k, v in log.items() if k not in ("samples", "reductions")}
    log.update(status="error", error={"message": "boom", "traceback": "tb", "traceback_ansi": "tb"})
    log["eval"]["dataset"].pop("sample_ids", None)
    (d / "2024-01-01T00-00-00+00-00_failing_Err1.json").write_text(json.dumps(log))
    status, out = tty_output(["log", "info", "Err"], tmp_path)
    assert status == 0, out
    rows = info_rows(out)
    assert [k for k, _ in rows] == ["Log", "Task", "Created", "Status", "Error", "Dataset", "Samples", "Model"]
    assert dict(rows)["Error"] == "boom" and dict(rows)["Samples"] == ""


def json_log(pairs):
    """The text of a .json log holding the (key, value) pairs in order, repeated keys kept."""
    return "{" + ", ".join(json.dumps(k) + ": " + json.dumps(v) for k, v in pairs) + "}"


def test_json_log_headers_whatever_the_order_of_their_keys(tmp_path):
    d = tmp_path / "logs"
    d.mkdir()
    with open(own_log("json")) as f:
        pairs = list(json.load(f).items())  # a success, its samples and reductions last
    error = [("status", "error"), ("error", {"message": "boom", "traceback": "tb", "traceback_ansi": "tb"})]
    logs = {  # log ID: file bytes, then the status and error shown
        "Sorted": (json_log(sorted(pairs)).encode(), "success", None),
        "After": (json_log([p for p in pairs if p[0] != "status"] + error).encode(), "error", "boom"),
        "Twice": (json_log(pairs + error).encode(), "error", "boom"),  # the last status wins
        "BOM": (b"\xef\xbb\xbf" + json_log(pairs).encode(), "success", None),
    }
    for day, (log_id, (data, _, _)) in enumerate(logs.items(), 1):
        (d / f"2025-01-0{day}T00-00-00+00-00_guide_{log_id}.json").write_bytes(data)
    status, out = tty_output(["list"], tmp_path)
    assert status == 0, out
    assert sorted((row[1], row[4]) for row in table_rows(out)) == sorted((i, s) for i, (_, s, _) in logs.items())
    for log_id, (_, shown, message) in logs.items():
        r = run_vesk(["log", "info", log_id], tmp_path)
        assert r.returncode == 0, r.stderr
        rows = dict(info_rows(r.stdout))
        assert (rows["Status"], rows.get("Error")) == (shown, message), log_id


def test_info_errors(logs):
    r = run_vesk(["log", "info", "Rt9w"], logs.parent)
    assert r.returncode == 1
    text, tail = r.stderr.split("\n\n")
    assert tail == "Use the full log ID instead."
    # Wrapped to 56 columns without a terminal.
    assert " ".join(text.split()) == "More than one log matches 'Rt9w': Rt9wYp4DfG7sKaZm2QxNc6, Rt9wYp4DfG7sKaZm2QxNc6"
    assert "\n" in text and all(len(line) <= 56 for line in text.splitlines())
    r = run_vesk(["log", "info", "nope"], logs.parent)
    assert r.stderr == "No logs matching 'nope'\n\nTry 'vesk log list' for a list of logs."


# ---- delete, restore, purge -----------------------------------------------------------------

def answer(child, key):
    """Everything shown until the question, the key typed, and the rest."""
    child.expect("Continue\\?")
    shown = child.before + child.after
    time.sleep(0.2)
    child.send(key)
    child.expect(pexpect.EOF)
    child.close()
    return "\n".join(clean_lines(shown + child.before))


def test_delete_restore_purge_round_trip(logs):
    # Delete by number, range and ID prefix after confirming.
    child = spawn_vesk(["delete", "1", "3:4", "Js6", "--log-dir", str(logs)], logs.parent)
    shown = answer(child, "y")
    assert child.exitstatus == 0
    assert "You are about to delete 4 logs. Continue?" in shown
    assert "4 logs deleted" in shown
    ids = [r[0] for r in table_rows(shown)]
    assert ids == ["Dn4sWq", "Fa3kPz", "Ev5mRt", "Js6nVb"]  # the "#" column is removed
    gone = [FILES[i] for i in (0, 2, 3, 4)]
    assert on_disk(logs) == sorted([f + ".deleted" for f in gone] + [FILES[1], FILES[5], FILES[6], "custom.eval"])

    # The soft-deleted logs are numbered in their own listing.
    status, out = tty_output(["list", "-d"], logs.parent)
    assert [row[1] for row in table_rows(out)] == ["Dn4sWq", "Fa3kPz", "Ev5mRt", "Js6nVb"]

    r = run_vesk(["log", "restore", "2", "-y"], logs.parent)
    assert r.returncode == 0, r.stderr
    assert "1 log restored" in r.stderr
    assert (logs / FILES[2]).exists() and not (logs / (FILES[2] + ".deleted")).exists()

    child = spawn_vesk(["log", "purge", "--all"], logs.parent)
    shown = answer(child, "y")
    assert child.exitstatus == 0
    assert "You are about to PERMANENTLY delete 3 logs. This cannot be undone. Continue?" in shown
    assert "3 logs permanently deleted" in shown
    assert on_disk(logs) == sorted([FILES[1], FILES[2], FILES[5], FILES[6], "custom.eval"])


@pytest.mark.parametrize("key", ["n", "\r", "\x03"])  # No, the default answer, Ctrl-C
def test_declining_changes_nothing(logs, key):
    before = on_disk(logs)
    child = spawn_vesk(["log", "delete", "--all", "--permanent"], logs.parent)
    shown = answer(child, key)
    assert child.exitstatus == 1
    assert "You are about to PERMANENTLY delete 7 logs. This cannot be undone. Continue?" in shown
    assert "Canceled" in shown
    assert on_disk(logs) == before


def test_delete_with_yes_and_permanent(logs):
    r = run_vesk(["delete", "6", "-y", "-p"], logs.parent)
    assert r.returncode == 0, r.stderr
    assert "1 log deleted" in r.stderr and "Continue?" not in r.stderr
    assert FILES[5] not in on_disk(logs) and FILES[5] + ".deleted" not in on_disk(logs)


def test_soft_delete_never_replaces_an_existing_file(logs):
    (logs / (FILES[1] + ".deleted")).write_text("older")
    r = run_vesk(["delete", "1:3", "-y"], logs.parent)
    assert r.returncode == 1
    assert "Deleted file already exists for \"" + FILES[1] + "\"" in r.stderr
    # The first log was changed, the failing one and those after it were not.
    assert (logs / (FILES[0] + ".deleted")).exists()
    assert (logs / FILES[1]).exists() and (logs / (FILES[1] + ".deleted")).read_text() == "older"
    assert (logs / FILES[2]).exists()


def test_restore_never_replaces_an_existing_file(logs):
    os.rename(logs / FILES[0], logs / (FILES[0] + ".deleted"))
    own_log_copy("eval", logs, FILES[0])
    r = run_vesk(["log", "restore", "--all", "-y"], logs.parent)
    assert r.returncode == 1
    assert "Restored file already exists for \"" + FILES[0] + ".deleted\"" in r.stderr
    assert (logs / (FILES[0] + ".deleted")).exists()


def test_log_directory_with_a_blank(tmp_path):
    d = tmp_path / "my logs"
    d.mkdir()
    copy_log(0, d)
    r = run_vesk(["delete", "1", "-y", "--log-dir", str(d)], tmp_path)
    assert r.returncode == 0, r.stderr
    assert on_disk(d) == [FILES[0] + ".deleted"]
    r = run_vesk(["log", "restore", "1", "-y", "--log-dir", str(d)], tmp_path)
    assert r.returncode == 0, r.stderr
    assert on_disk(d) == [FILES[0]]


@pytest.mark.parametrize("args, message", [
    (["delete"], "--all flag must be provided if there is no target"),
    (["log", "purge", "-y"], "--all flag must be provided if there is no target"),
    (["delete", "3:x", "a:b"], "Invalid range value 'x' - expected a number"),
    (["delete", "a:5", "--log-dir", "missing"], "Invalid range value 'a' - expected a number"),
])
def test_command_line_errors_before_the_dialog(logs, args, message):
    r = run_vesk(args, logs.parent)
    assert (r.returncode, r.stdout, r.stderr) == (1, "", message)


@pytest.mark.parametrize("args, message", [
    (["delete", "9", "-y"], "log index does not exist"),
    (["delete", "0", "-y"], "log index does not exist"),
    (["delete", "6:9", "-y"], "log range does not exist"),
    (["delete", "Rt9", "-y"],
     "Log spec 'Rt9' matches more than one log: Rt9wYp4DfG7sKaZm2QxNc6, Rt9wYp4DfG7sKaZm2QxNc6"
     "\n\nUse the full log ID instead."),
    (["delete", "nomatch", "-y"], "Log(s) not found"),
    (["log", "restore", "--all", "-y"], "Log(s) not found"),
])
def test_selection_errors_end_the_dialog(logs, args, message):
    before = on_disk(logs)
    r = run_vesk(args, logs.parent)
    assert r.returncode == 1
    assert r.stderr.startswith("┌  Delete logs\n" if "delete" in args else "┌  Restore logs\n")
    assert r.stderr.endswith("└  Error\n\n" + message)
    assert on_disk(logs) == before


# ---- the log directory itself ----------------------------------------------------------------

LOG_COMMANDS = [["list"], ["log", "info", "Ev5mRt"], ["delete", "-a"], ["log", "restore", "-a"], ["log", "purge", "-a"],
                ["review"]]


@pytest.mark.parametrize("args", LOG_COMMANDS, ids=lambda a: " ".join(a))
@pytest.mark.parametrize("kind, given, how, message", [
    ("missing", "nothere", "option", "Logs directory 'nothere' does not exist"),
    ("file", "afile", "option", "Logs directory 'afile' is not a directory"),
    ("file", "afile", "INSPECT_LOG_DIR", "Logs directory 'afile' is not a directory"),
    ("file", "a\x1b]0;x\x07file", "option", "Logs directory 'a␛]0;x␇file' is not a directory"),
    ("file", "afile/logs", "option", "Logs directory 'afile/logs' is not a directory"),
    ("unreadable", "locked", "option", "Logs directory 'locked' cannot be read: Permission denied (os error 13)"),
    ("unreadable", "logs", "upward", "Logs directory '{tmp}/logs' cannot be read: Permission denied (os error 13)"),
], ids=["missing", "file", "file-in-env", "file-odd-name", "under-a-file", "unreadable", "unreadable-upward"])
def test_a_log_directory_that_cannot_be_listed_is_an_error_naming_it(open_tmp, args, kind, given, how, message):
    log = copy_log(3, open_tmp)
    if kind == "file":
        (open_tmp / given.split("/")[0]).write_text("")
    if kind == "unreadable":
        # Root's alone, with a log inside it.
        (open_tmp / given).mkdir()
        os.rename(log, open_tmp / given / log.name)
        os.chmod(open_tmp / given, 0o700)
    option = ["--log-dir", given] if how == "option" else []
    variables = {"INSPECT_LOG_DIR": given} if how == "INSPECT_LOG_DIR" else {}
    run = run_as_nobody if kind == "unreadable" else run_vesk
    r = run([*args, *option], open_tmp, **variables)
    assert (r.returncode, r.stdout, r.stderr) == (1, "", message.format(tmp=open_tmp))


def test_a_folder_inside_that_cannot_be_read_is_named_and_the_others_listed(open_tmp):
    logs = open_tmp / "logs"
    (logs / "locked").mkdir(parents=True)
    copy_log(0, logs)
    os.rename(copy_log(1, logs), logs / (FILES[1] + ".deleted"))
    copy_log(2, logs / "locked")
    os.chmod(logs / "locked", 0o700)
    for args, listed in ((["list"], ("1", "Dn4sWq")), (["list", "--deleted"], ("1", "Cx7hTq"))):
        r = run_as_nobody(args, open_tmp)
        assert r.returncode == 0, r.stderr
        rows = table_rows(r.stdout)
        assert len(rows) == 1 and rows[0][0] == listed[0] and cut_of(rows[0][1], listed[1]), (args, rows)
        assert r.stderr.rstrip("\n").endswith(f"Skipped folder '{logs}/locked': Permission denied"), r.stderr


# ---- a current directory that is gone ------------------------------------------------------

def run_in_removed_dir(args, parent, **variables):
    """vesk run in a folder of `parent` that is removed before vesk starts."""
    (parent / "gone").mkdir()
    return run_vesk(["-c", 'cd gone && rmdir ../gone && exec "$0" "$@"', VESK, *args], parent, program="/bin/sh",
                    **variables)


@pytest.mark.parametrize("args", [*LOG_COMMANDS, ["list", "--log-dir", "logs"]], ids=lambda a: " ".join(a))
def test_a_current_directory_that_is_gone_is_said_to_be_gone(tmp_path, args):
    r = run_in_removed_dir(args, tmp_path)
    assert (r.returncode, r.stdout, r.stderr) == (
        1, "", "Cannot find the current directory: No such file or directory (os error 2)")


def test_a_log_directory_given_whole_is_listed_from_a_current_directory_that_is_gone(logs):
    r = run_in_removed_dir(["list", "-a", "--log-dir", str(logs)], logs.parent)
    assert r.returncode == 0, r.stderr
    assert len(table_rows(r.stdout)) == len(ROWS)
