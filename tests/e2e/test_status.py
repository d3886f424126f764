"""`vesk status` run in temporary directories, with the companion package and the framework
stand-in on PYTHONPATH (or with a companion package that does not import)."""

import os
import re
import subprocess
import time

import pytest

from as_nobody import open_tmp, run_as_nobody  # noqa: F401 (a fixture)
from conftest import SOURCE, VESK, run_vesk, status_rows, vesk_env

PYTHON = os.path.join(SOURCE, "python")
STANDIN = os.path.join(SOURCE, "python", "standin")

DIM, UNDIM = "\x1b[2m", "\x1b[22m"
GREY, RED, NOCOLOR = "\x1b[90m", "\x1b[91m", "\x1b[39m"


def rows(text):
    """(label, value) of each row, padding removed, the label's dim style checked and dropped."""
    out = []
    for line in text.splitlines():
        if not line.startswith("│"):
            continue
        label, value = (c.strip() for c in line.split("│")[1:-1])
        assert label.startswith(DIM) and label.endswith(UNDIM), line
        out.append((label[len(DIM):-len(UNDIM)], value))
    return out


def shown_as(value, expected):
    """Whether a cell shows `expected`, whole or cut short to the table's width."""
    return value == expected or (value.endswith("…") and expected.startswith(value[:-1]))


def test_status_rows_with_and_without_verbose(tmp_path):
    (tmp_path / "vesk.toml").write_text('[profiles.dev]\nhelp = "Development"\n')
    (tmp_path / ".env").write_text("VESK_PROFILE=dev\n")
    (tmp_path / "logs").mkdir()
    r = run_vesk(["status"], tmp_path)
    assert (r.returncode, r.stderr) == (0, ""), r.stderr
    # Rounded frame without a rule between rows.
    lines = r.stdout.splitlines()
    assert lines[0].startswith("╭") and lines[-1].startswith("╰")
    assert not any(l.startswith("├") for l in lines)
    assert rows(r.stdout) == [
        ("vesk version", "0.2.0-1"),
        ("vesk_inspect version", "0.2.0"),
        ("inspect_ai version", "0.3.0+standin"),
        (".env", ".env"),
        ("Log dir", "logs"),
        ("Config", "vesk.toml"),
        ("Active profile", "dev"),
    ]

    # From a directory below, the project's files are not below the current directory.
    nested = tmp_path / "sub"
    nested.mkdir()
    r = run_vesk(["status", "-v"], nested)
    assert r.returncode == 0, r.stderr
    got = rows(r.stdout)
    assert [label for label, _ in got] == [
        "vesk version", "vesk_inspect version", "vesk_inspect path", "inspect_ai version",
        "inspect_ai path", ".env", "Log dir", "Config", "Active profile",
    ]
    values = dict(got)
    assert shown_as(values["vesk_inspect path"], os.path.join(os.path.realpath(PYTHON), "vesk_inspect"))
    assert shown_as(values["inspect_ai path"], os.path.join(os.path.realpath(STANDIN), "inspect_ai"))
    assert shown_as(values[".env"], str(tmp_path / ".env"))
    assert values["Active profile"] == "dev"


def test_paths_that_are_not_utf8_are_shown_with_those_bytes_replaced(tmp_path):
    # The companion and the framework found on a PYTHONPATH entry that is not UTF-8, which is
    # also the log directory.
    entry = os.fsencode(tmp_path) + b"/p\xffz"
    os.mkdir(entry)
    os.symlink(os.path.join(PYTHON, "vesk_inspect"), entry + b"/vesk_inspect")
    os.symlink(os.path.join(STANDIN, "inspect_ai"), entry + b"/inspect_ai")
    env = vesk_env(PYTHONPATH=os.fsdecode(entry), INSPECT_LOG_DIR=os.fsdecode(entry))
    rows, shown = status_rows([VESK, "status", "-v"], tmp_path, env)
    assert rows["vesk_inspect path"] == f"{tmp_path}/p\ufffdz/vesk_inspect", shown
    assert rows["inspect_ai path"] == f"{tmp_path}/p\ufffdz/inspect_ai", shown
    assert rows["Log dir"] == "p\ufffdz", shown


def test_companion_package_that_does_not_import_shows_the_import_error_plain(tmp_path):
    # Found on PYTHONPATH, so the binary does not fall back on the one of its source tree.
    broken = tmp_path / "broken" / "vesk_inspect"
    broken.mkdir(parents=True)
    (broken / "__init__.py").write_text("import vesk_no_such_module\n")
    r = run_vesk(["status", "-v"], tmp_path, PYTHONPATH=f"{broken.parent}:{STANDIN}")
    assert r.returncode == 0, r.stderr
    values = dict(rows(r.stdout))
    error = "ModuleNotFoundError: No module named 'vesk_no_such_module'"
    for label in ("vesk_inspect version", "vesk_inspect path", "inspect_ai version", "inspect_ai path"):
        assert shown_as(values[label], error), values


def test_missing_log_directory_config_env_and_profile(tmp_path):
    r = run_vesk(["status"], tmp_path)
    assert r.returncode == 0, r.stderr
    values = dict(rows(r.stdout))
    assert values["Log dir"] == GREY + "logs" + NOCOLOR
    assert values[".env"] == ""
    assert values["Config"] == "vesk.toml"
    assert values["Active profile"] == ""
    r = run_vesk(["status", "--log-dir", "nothere"], tmp_path)
    assert dict(rows(r.stdout))["Log dir"] == GREY + "nothere" + NOCOLOR
    # A path through a plain file fails in another way: bright red.
    (tmp_path / "afile").write_text("")
    r = run_vesk(["status", "--log-dir", "afile/logs"], tmp_path)
    value = dict(rows(r.stdout))["Log dir"]
    assert value == RED + "Not a directory (os error 20)" + NOCOLOR, value


def test_table_is_cut_to_60_columns_when_no_stream_is_a_terminal(tmp_path):
    r = run_vesk(["status", "--log-dir", "x" * 100], tmp_path)
    widths = {len(re.sub(r"\x1b\[[0-9;]*m", "", l)) for l in r.stdout.splitlines()}
    assert widths == {60}
    assert "…" in r.stdout
    # A narrow table keeps its width.
    r = run_vesk(["status", "--log-dir", "y"], tmp_path)
    assert max(len(re.sub(r"\x1b\[[0-9;]*m", "", l)) for l in r.stdout.splitlines()) < 60


# ---- the configuration file above the current directory -----------------------------------


@pytest.mark.parametrize(
    "head, parts, tail, column",
    [
        ("[profiles", 40_000, "]", 2),
        ("[[a", 1_000_000, "]]", 3),
        ("  profiles", 40_000, " = 1", 3),
    ],
    ids=["header-40000", "array-header-1000000", "key-40000"],
)
def test_too_deep_configuration_is_refused_before_the_command(tmp_path, head, parts, tail, column):
    config = tmp_path / "vesk.toml"
    config.write_text("# above every command run below\n" + head + ".a" * parts + tail + "\n")
    work = tmp_path / "clone" / "sub"
    work.mkdir(parents=True)
    r = run_vesk(["status"], work, timeout=30)
    assert (r.returncode, r.stdout) == (1, "")
    assert r.stderr.startswith(f"TOML parse error at line 2, column {column}\n"), r.stderr[:300]
    assert r.stderr.endswith(f"\nexceeded maximum key depth of 1000 in {config.resolve()}\n"), r.stderr[-300:]
    assert len(r.stderr) < 1000


def test_configuration_that_never_ends_is_refused_quickly(tmp_path):
    started = time.monotonic()
    r = run_vesk(["--config", "/dev/zero", "status"], tmp_path, timeout=30)
    assert (r.returncode, r.stdout) == (1, "")
    assert r.stderr == "Cannot read /dev/zero: larger than 8 MiB, too large for a configuration file"
    assert time.monotonic() - started < 10


def test_configuration_from_a_pipe_or_a_fifo_without_writer(tmp_path):
    # A pipe is read whole, even when its writer is slow to start.
    r = subprocess.run(
        ["bash", "-c", f"exec {VESK} -c <(sleep 0.5; printf '[profiles.piped]\\n') profile list"],
        cwd=tmp_path, env=vesk_env(), capture_output=True, text=True, timeout=30)
    assert r.returncode == 0, r.stderr
    assert "piped" in r.stdout
    # A FIFO found by the search, with nobody writing to it, is an empty configuration.
    os.mkfifo(tmp_path / "vesk.toml")
    r = run_vesk(["profile", "list"], tmp_path, timeout=30)
    assert (r.returncode, r.stdout, r.stderr) == (0, f"No profiles defined in {tmp_path.resolve()}/vesk.toml\n", "")


# ---- a log directory that cannot be listed, a current directory that is gone --------------


@pytest.mark.parametrize("kind, given, shown", [
    ("file", "afile", "afile"),
    ("unreadable", "locked", "locked"),
    ("unreadable", None, "logs"),  # found upward
])
def test_a_log_directory_that_cannot_be_listed_is_marked_as_a_missing_one(open_tmp, kind, given, shown):
    if kind == "file":
        (open_tmp / given).write_text("")
    else:
        (open_tmp / shown).mkdir(mode=0o700)  # root's alone
    args = ["status"] + (["--log-dir", given] if given else [])
    r = run_as_nobody(args, open_tmp) if kind == "unreadable" else run_vesk(args, open_tmp)
    assert r.returncode == 0, r.stderr
    assert dict(rows(r.stdout))["Log dir"] == GREY + shown + NOCOLOR


def test_a_current_directory_that_is_gone_is_shown_as_such(tmp_path):
    (tmp_path / "gone").mkdir()
    r = run_vesk(["-c", 'cd gone && rmdir ../gone && exec "$0" status', VESK], tmp_path, program="/bin/sh")
    assert r.returncode == 0, r.stderr
    value = dict(rows(r.stdout))["Log dir"]
    assert value.startswith(RED) and value.endswith(NOCOLOR), value
    assert shown_as(value[len(RED):-len(NOCOLOR)], "Cannot find the current directory: No such file or directory"), value
