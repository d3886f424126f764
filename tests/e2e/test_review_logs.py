"""The logs screen of `vesk review` in a real terminal (tmux), on the project's own logs and on
copies of the real ones: every listed log in the table, sorting, filtering, refreshing after a
log is added, and a directory of 1,000 logs that scrolls without reading them again."""

import datetime
import json
import shlex
import shutil

import pytest

from conftest import VESK, fixture_copy, needs_real_logs, own_log, own_log_copy, vesk_has_review
from own_logs import write_own_logs

SECURITY = "analysis/test_logs/2025-05-12T20-28-26-04-00_security-guide.json"
START = [
    "test_eval_set/2024-08-29T15-11-17+00-00_popularity_5EAmX6wjMFqea6WY7XHzZp.json",
    "test_eval_set/2024-08-29T15-11-18+00-00_popularity_5EAmX6wjMFqea6WY7XHzZp.json",
    "analysis/test_logs/2025-05-12T20-28-13-04-00_no-samples.json",
    "analysis/test_logs/2025-05-12T20-28-13-04-00_popularity.json",
    "log/test_eval_log/log_formats.eval",
    "log/test_eval_log/log_read_sample.eval",
    "log/test_eval_log/log_streaming.eval",
    "log/test_list_logs/2024-11-05T13-32-37-05-00_input-task_hxs4q9azL3ySGkjJirypKZ.eval",
]

pytestmark = [
    pytest.mark.skipif(shutil.which("tmux") is None, reason="tmux is not installed"),
    pytest.mark.skipif(not vesk_has_review(), reason="the binary has no review command"),
]


def fit_path_name(text, width):
    if len(text) <= width:
        return text
    name = text.rsplit("/", 1)[-1]
    if len(name) > width:
        return name[: width - 1] + "…"
    if width <= len(name) + 2:
        return name
    return text[: width - len(name) - 2] + "…/" + name


def expected_rows(log_dir):
    """(id, task, status, model, score) of every listed log, read through the companion."""
    from vesk_inspect.log import list_logs, read_eval_log

    rows = []
    for info in list_logs(str(log_dir), False):
        log = read_eval_log(info.name, True)
        score = ""
        if log.results and log.results.scores and "accuracy" in log.results.scores[0].metrics:
            score = f"{float(log.results.scores[0].metrics['accuracy'].value):.4f}"
        rows.append((log.eval.task_id[:4], log.eval.task, log.status, fit_path_name(log.eval.model, 20), score))
    return rows


def table_rows(screen):
    """The cells of the table's rows: (id, task, status, model, score)."""
    out = []
    for line in screen.splitlines()[4:]:
        cells = [c.strip() for c in line.split("│")[1:-1]]
        if len(cells) == 9 and cells[0]:
            out.append((cells[0], cells[1], cells[3], cells[4], cells[6]))
    return out


def add_own_logs(log_dir, more=False):
    """The project's own logs (a success in each format and an error) written into `log_dir`; with
    `more`, one more log; the number written."""
    return len(write_own_logs(log_dir, ("eval",) if more else ("eval", "json", "error")))


def add_real_logs(log_dir, more=False):
    """Copies of the real logs of START into `log_dir`; with `more`, of SECURITY; the number copied."""
    for f in [SECURITY] if more else START:
        fixture_copy(f, log_dir)
    return 1 if more else len(START)


@pytest.mark.parametrize("add", [add_own_logs, pytest.param(add_real_logs, marks=needs_real_logs)], ids=["own", "real"])
def test_lists_sorts_filters_refreshes_and_quits(term_factory, tmp_path, add):
    log_dir = tmp_path / "logs"
    log_dir.mkdir()
    count = add(log_dir)
    expected = expected_rows(log_dir)
    assert len(expected) == count

    t = term_factory(f"{shlex.quote(VESK)} review --log-dir logs")
    screen = t.wait_for(lambda s: len(table_rows(s)) == count, "the logs")
    assert "Log dir logs" in screen
    assert sorted(table_rows(screen)) == sorted(expected)

    # Sort by task: the sort dialog marks the current column, "t" sorts ascending.
    t.keys("s")
    t.wait_text("Created (toggle)")
    t.keys("t")
    screen = t.wait_for(lambda s: "Sort" not in s and [r[1] for r in table_rows(s)] == sorted(r[1] for r in expected),
                        "rows sorted by task")
    first = table_rows(screen)[0]

    # Filter by the status of the first log, selected (the selection stays on its log when sorted).
    t.keys(*["Up"] * count)
    t.keys("f")
    t.wait_text("Clear filter")
    t.keys("s")
    wanted = sorted(r for r in expected if r[2] == first[2])
    screen = t.wait_for(lambda s: sorted(table_rows(s)) == wanted, f"only {first[2]} logs")
    assert f"Log dir logs | Status {first[2]}" in screen
    t.keys("f")
    t.wait_text("Clear filter")
    t.keys("c")
    t.wait_for(lambda s: len(table_rows(s)) == len(expected) and "| Status" not in s, "the filter cleared")

    # A log added on disk shows after "r".
    add(log_dir, more=True)
    expected = expected_rows(log_dir)
    assert len(expected) == count + 1
    t.keys("r")
    t.wait_for(lambda s: sorted(table_rows(s)) == sorted(expected), "the added log")

    t.keys("q")
    assert t.wait_exit() == 0
    assert t.modes_restored()


def test_a_thousand_logs_scroll_without_being_read_again(term_factory, tmp_path):
    log_dir = tmp_path / "logs"
    log_dir.mkdir()
    log = json.loads(own_log("json").read_text())
    start = datetime.datetime(2025, 1, 1, tzinfo=datetime.timezone.utc)
    for i in range(1000):
        created = start + datetime.timedelta(minutes=i)
        log["eval"]["task_id"] = f"{i:04d}" + "x" * 18
        log["eval"]["task"] = f"task{i:04d}"
        log["eval"]["created"] = created.isoformat()
        stamp = created.strftime("%Y-%m-%dT%H-%M-%S+00-00")
        (log_dir / f"{stamp}_task{i:04d}_{i:022d}.json").write_text(json.dumps(log))

    t = term_factory(f"{shlex.quote(VESK)} review --log-dir logs")
    t.wait_text("task0999", timeout=120)  # the newest first
    # With the files gone, only the rows already in memory can show.
    shutil.rmtree(log_dir)
    t.keys("End")
    t.wait_text("task0000")
    for _ in range(3):
        t.keys("PageUp")
    t.keys("Home")
    t.wait_text("task0999")
    t.keys("q")
    assert t.wait_exit() == 0
    assert t.stderr() == ""


def test_listing_error_is_shown_in_place_of_the_table(term_factory, tmp_path):
    # With a companion package that does not import, listing fails with a Python error: the
    # screen shows it whole, and nothing is written under the interface.
    broken = tmp_path / "broken" / "vesk_inspect"
    broken.mkdir(parents=True)
    (broken / "__init__.py").write_text("import vesk_no_such_module\n")
    (tmp_path / "logs").mkdir()
    own_log_copy("json", tmp_path / "logs")
    t = term_factory(f"PYTHONPATH={shlex.quote(str(broken.parent))} {shlex.quote(VESK)} review --log-dir logs")
    screen = t.wait_text("Error loading logs:")
    assert "Log dir logs" in screen
    assert "Id" not in screen  # the error page replaces the table
    assert "ModuleNotFoundError: No module named 'vesk_no_such_module'" in screen
    t.keys("q")
    assert t.wait_exit() == 0
    assert t.stderr() == ""


def test_a_log_directory_that_turns_into_a_file_is_an_error_on_refresh(term_factory, tmp_path):
    (tmp_path / "logs").mkdir()
    own_log_copy("json", tmp_path / "logs")
    # The message names the directory in full: the terminal is wide enough for it on one row.
    message = f"Error loading logs: Logs directory '{tmp_path}/logs' is not a directory"
    t = term_factory(f"{shlex.quote(VESK)} review --log-dir logs", cols=max(120, len(message) + 10))
    t.wait_text("greeting")
    shutil.rmtree(tmp_path / "logs")
    (tmp_path / "logs").write_text("")
    t.keys("r")
    assert message in t.wait_text("Error loading logs")
    t.keys("q")
    assert t.wait_exit() == 0
    assert t.stderr() == ""
