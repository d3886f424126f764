"""The command line, start-up and exit of the vesk binary, run in temporary directories."""

import re

import pytest

from conftest import run_vesk


def subcommands(help_text):
    """Command names of the help listing, in order."""
    section = help_text.split("Subcommands:", 1)[1]
    return [m.group(1) for m in re.finditer(r"^  (\S+)\s", section, re.M)]


@pytest.mark.parametrize(
    "args, usage",
    [
        ([], "Usage: vesk [OPTIONS] SUBCOMMAND"),
        (["task"], "Usage: vesk task"),
        (["log"], "Usage: vesk log"),
        (["dataset"], "Usage: vesk dataset"),
        (["profile"], "Usage: vesk profile"),
        (["endpoint"], "Usage: vesk endpoint"),
    ],
)
def test_missing_command_shows_help_on_stderr_with_status_2(tmp_path, args, usage):
    r = run_vesk(args, tmp_path)
    assert r.returncode == 2
    assert usage in r.stderr
    assert "Subcommands:" in r.stderr
    assert r.stdout == ""


@pytest.mark.parametrize(
    "args",
    [
        ["task", "list", "--debug"],
        ["status", "--config", "x.toml"],
        ["--debug", "--debug", "init"],
        ["--debug=yes", "init"],
        ["-c", "a", "-c", "b", "init"],
        ["list", "--limit", "-1"],
        ["eval", "--epochs", "-1"],
        ["nosuch"],
        ["endpoint", "stop", "extra"],
    ],
)
def test_rejected_command_lines(tmp_path, args):
    r = run_vesk(args, tmp_path)
    assert r.returncode == 2, r
    assert r.stderr
    assert r.stdout == ""


def test_version(tmp_path):
    for flag in ("--version", "-V"):
        r = run_vesk([flag], tmp_path)
        assert (r.returncode, r.stdout, r.stderr) == (0, "vesk 0.2.0-1\n", "")


def test_help_lists_commands_in_order_without_hidden_ones(tmp_path):
    r = run_vesk(["--help"], tmp_path)
    assert r.returncode == 0 and r.stderr == ""
    assert subcommands(r.stdout) == [
        "dataset", "delete", "eval", "list", "log", "profile", "review", "run", "status", "task", "help",
    ]
    assert subcommands(run_vesk(["task", "--help"], tmp_path).stdout) == ["eval", "info", "list", "run", "help"]
    assert subcommands(run_vesk(["dataset", "-h"], tmp_path).stdout) == ["list", "help"]
    assert subcommands(run_vesk(["help", "log"], tmp_path).stdout) == [
        "list", "review", "info", "delete", "purge", "restore", "help",
    ]


@pytest.mark.parametrize(
    "args, line",
    [
        (["init"], "TODO init a project\n"),
        (["serve"], "TODO: serve tasks Args\n"),
        (["task", "serve"], "TODO: serve tasks Args\n"),
        (["endpoint", "start"], "TODO: serve tasks Args\n"),
        (["endpoint", "status"], "TODO: show endpoint status Args\n"),
        (["endpoint", "stop"], "TODO: stop endpoint Args\n"),
    ],
)
def test_placeholders(tmp_path, args, line):
    # No Python is needed: a broken PYTHONPATH changes nothing.
    r = run_vesk(args, tmp_path, {"PYTHONPATH": "/nonexistent", "PYTHONHOME": "/nonexistent"})
    assert (r.returncode, r.stdout, r.stderr) == (0, line, "")


def test_missing_config_file(tmp_path):
    r = run_vesk(["--config", "missing.toml", "status"], tmp_path)
    assert r.returncode == 1
    assert r.stderr == "Cannot read missing.toml: No such file or directory (os error 2)"
    assert r.stdout == ""


def test_env_file_in_a_parent_is_loaded_and_cannot_set_logging(tmp_path):
    (tmp_path / ".env").write_text("VESK_LOG_LEVEL=error\nSOME_VALUE='x y'\n")
    nested = tmp_path / "a" / "b"
    nested.mkdir(parents=True)
    # The logging variables are read before .env: "error" from the file does not hide debug.
    r = run_vesk(["--debug", "init"], nested)
    assert r.returncode == 0
    assert re.search(
        r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z DEBUG vesk::env: Using env from " + re.escape(str(tmp_path / ".env")) + "$",
        r.stderr,
        re.M,
    ), r.stderr
    assert r.stdout == "TODO init a project\n"
    # Without --debug nothing is logged; a filter in the environment wins over --debug.
    assert run_vesk(["init"], nested).stderr == ""
    assert run_vesk(["--debug", "init"], nested, {"VESK_LOG_LEVEL": "warn"}).stderr == ""


def test_broken_env_file_stops_start_up(tmp_path):
    (tmp_path / ".env").write_text("GOOD=1\nthis is not an entry\n")
    nested = tmp_path / "sub"
    nested.mkdir()
    r = run_vesk(["init"], nested)
    assert r.returncode == 1
    assert r.stdout == ""
    assert str(tmp_path / ".env") in r.stderr and "line 2" in r.stderr


def test_env_file_fills_only_unset_variables(tmp_path):
    # The log directory of `review` shows which value won: the file's, or the one already set.
    (tmp_path / ".env").write_text("INSPECT_LOG_DIR=from-env-file\n")
    nested = tmp_path / "a" / "b"
    nested.mkdir(parents=True)
    r = run_vesk(["review"], nested)
    assert (r.returncode, r.stdout) == (1, "")
    assert r.stderr.strip() == "Logs directory 'from-env-file' does not exist"
    r = run_vesk(["review"], nested, {"INSPECT_LOG_DIR": "already-set"})
    assert (r.returncode, r.stdout) == (1, "")
    assert r.stderr.strip() == "Logs directory 'already-set' does not exist"


def test_env_file_does_not_override_set_variables(tmp_path):
    (tmp_path / "vesk.toml").write_text('[profiles.dev]\nhelp = "Development"\n')
    (tmp_path / ".env").write_text("VESK_PROFILE=nosuch\n")
    nested = tmp_path / "sub"
    nested.mkdir()
    # From the file the profile is unknown and start-up fails ...
    r = run_vesk(["init"], nested)
    assert r.returncode == 1
    assert r.stderr.startswith("Profile nosuch (specified by VESK_PROFILE) is not defined in ")
    # ... while a value that is already set wins over the file.
    r = run_vesk(["init"], nested, {"VESK_PROFILE": "dev"})
    assert (r.returncode, r.stdout) == (0, "TODO init a project\n")
