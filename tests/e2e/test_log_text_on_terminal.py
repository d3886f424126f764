"""Text read from a log or a file name never acts on the terminal: copies of the project's own
.json log with crafted fields (or crafted file names) go through the log commands, whose standard output
and standard error must hold no control character other than the tables' own colours, in
tables, error messages, tracebacks and log records alike."""

import json
import os
import re
import subprocess

import pytest

from conftest import VESK, own_log, vesk_env

STEM = "2024-08-29T15-11-18+00-00_greeting_"

# Writes the clipboard, sets the title, clears the screen, hides what follows (an SGR with two
# parameters, which the tables never write).
OSC = "\x1b]52;c;SU5KRUNURUQ=\x07\x1b]0;PWNED\x07\x1b[2J\x1b[5;8m"
# The same through C1 controls: CSI, OSC, ST.
C1 = "\x9b2J\x9d0;PWNED\x9c"

# One crafted log per case: a field set to a value (a path of keys into the log), or a log ID
# (the end of the file name) holding controls, as text or as bytes that are not UTF-8.
CASES = {
    "status": {"field": ("status",), "value": OSC,
               "shown": "unknown eval status '␛]52;c;SU5KRUNURUQ=␇␛]0;PWNED␇␛[2J␛[5;8m'"},
    "created": {"field": ("eval", "created"), "value": OSC, "shown": "invalid datetime ISO string '␛]52;c;"},
    "started_at": {"field": ("stats", "started_at"), "value": C1,
                   "shown": "invalid datetime ISO string '\\u{9b}2J\\u{9d}0;PWNED\\u{9c}'"},
    "task": {"field": ("eval", "task"), "value": "t" + OSC, "shown": "t␛]52;c;"},
    "model": {"field": ("eval", "model"), "value": C1 + "/m", "shown": "\\u{9b}2J"},
    "dataset": {"field": ("eval", "dataset", "name"), "value": C1, "shown": "\\u{9b}2J"},
    "file name": {"id": "\x1b]0;PWNED\x07", "shown": "crafted1␛]0;PWNED␇"},
    "file name bytes": {"id": b"\x9b2J\xc2\x9b"},
    # The listing's record of a log it cannot read names the log by its ID.
    "file name, unreadable": {"id": "\x1b]0;PWNED\x07", "field": ("status",), "value": "?"},
}

COMMANDS = {
    "list": lambda first: ["list", "-a"],
    "list deleted": lambda first: ["log", "list", "-d"],
    "info": lambda first: ["log", "info", first],
    "info ambiguous": lambda first: ["log", "info", "crafted"],
}

# The tables' colours: one parameter each.
TABLE_SGR = re.compile(rb"\x1b\[[0-9]*m")


def crafted_logs(case, tmp_path):
    """A working directory whose `logs` hold two crafted copies of the own .json log, IDs
    "crafted1…" and "crafted2…", and a soft-deleted third; the first copy's ID as it is
    typed."""
    log = json.loads(own_log("json").read_text())
    if "field" in case:
        *parents, key = case["field"]
        target = log
        for name in parents:
            target = target.setdefault(name, {})
        target[key] = case["value"]
    data = json.dumps(log).encode()
    tail = case.get("id", "")
    tail = tail if isinstance(tail, bytes) else tail.encode()
    logs = tmp_path / "logs"
    logs.mkdir()
    for n, suffix in ((1, b".json"), (2, b".json"), (3, b".json.deleted")):
        name = STEM.encode() + b"crafted%d" % n + tail + suffix
        with open(os.path.join(os.fsencode(logs), name), "wb") as f:
            f.write(data)
    return tmp_path, os.fsdecode(b"crafted1" + tail)


def assert_shown_safely(output, what):
    text = TABLE_SGR.sub(b"", output).decode("utf-8")  # a byte that is not UTF-8 fails here
    raw = sorted({c for c in text if (ord(c) < 0x20 and c not in "\n\t") or 0x7f <= ord(c) <= 0x9f})
    assert not raw, f"{what} holds {raw!r}:\n{text}"
    return text


@pytest.mark.parametrize("command", COMMANDS)
@pytest.mark.parametrize("name", CASES)
def test_crafted_text_is_shown_never_sent(tmp_path, name, command):
    case = CASES[name]
    cwd, first = crafted_logs(case, tmp_path)
    r = subprocess.run([VESK, *COMMANDS[command](first)], cwd=cwd, env=vesk_env(), capture_output=True,
                       stdin=subprocess.DEVNULL, timeout=120)
    out = assert_shown_safely(r.stdout, "standard output")
    err = assert_shown_safely(r.stderr, "standard error")
    assert r.returncode in (0, 1), err
    if command == "info" and "shown" in case:
        assert case["shown"] in out + err
    if command == "list" and name == "file name, unreadable":
        assert "Error reading crafted1␛]0;PWNED␇" in err
    if command == "info ambiguous" and name == "file name":
        # Wrapped as shown: the pictures take their columns.
        assert "More than one log matches 'crafted': crafted1␛]0;PWNED␇,\ncrafted2␛]0;PWNED␇\n" in err
