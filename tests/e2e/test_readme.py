"""The README's commands, as a newcomer types them on a fresh clone: read from README.md itself,
run in order with the built binary from a directory holding a copy of `examples/`, without
PYTHONPATH (the binary finds the companion package of its own tree) and without a terminal."""

import re
import shlex
import shutil
from pathlib import Path

from conftest import EXAMPLES, SOURCE, run_vesk, vesk_env

SGR = re.compile(r"\x1b\[[0-9;]*m")
# The README's sections whose command blocks are run, in this order.
SECTIONS = ("## Using it", "## Writing and running a task")


def commands(section):
    """The argument lists of the `vesk` lines of the first ```sh block under `section`."""
    text = Path(SOURCE, "README.md").read_text()
    start = text.index(section + "\n")
    block = re.search(r"^```sh\n(.*?)^```", text[start:], re.M | re.S)
    assert block, f"no sh block under {section!r}"
    lines = [shlex.split(line, comments=True) for line in block.group(1).splitlines()]
    assert all(line[0] == "vesk" for line in lines if line), block.group(1)
    return [line[1:] for line in lines if line]


def needs_terminal(args):
    return args[0] == "review" or (args[0] == "run" and not {"-y", "--yes"} & set(args))


def first_id(listing):
    """The Id cell of the first log of a `vesk list` table, without the "…" of a cut cell."""
    rows = [line for line in SGR.sub("", listing).splitlines() if line.startswith("│")]
    return rows[1].split("│")[2].strip().rstrip("…")


def test_readme_commands_work_in_order_without_pythonpath(tmp_path):
    assert not any((p / "logs").is_dir() for p in tmp_path.parents), \
        "a logs directory above the test's own would receive its logs"
    shutil.copytree(EXAMPLES, tmp_path / "examples")
    env = vesk_env()
    del env["PYTHONPATH"]
    ran, listing = [], None
    for args in [args for section in SECTIONS for args in commands(section)]:
        if needs_terminal(args):
            continue
        if args[:2] == ["log", "info"]:
            # ID stands for a log's ID as `vesk list` shows it.
            assert listing is not None, "`vesk log info` comes before any `vesk list`"
            args = [first_id(listing) if a == "ID" else a for a in args]
        r = run_vesk(args, tmp_path, env=env)
        shown = f"vesk {shlex.join(args)}\n{r.stdout}{r.stderr}"
        assert r.returncode == 0, shown
        assert "Traceback" not in r.stdout + r.stderr, shown
        assert not re.search(r"No \w+ found", r.stdout), shown
        if args[0] == "list":
            listing = r.stdout
        ran.append(args[0] if args[0] != "log" else " ".join(args[:2]))
    # What the README walks through, so that a block that loses its commands is noticed.
    for command in ["eval", "list", "log info", "delete", "status", "task", "dataset", "run"]:
        assert command in ran, ran
    assert len(list((tmp_path / "logs").glob("*.deleted"))) == 1
