"""Reading the real framework's logs, and the project's own, whole and header only, in the shape
vesk reads."""

import os

import pytest

from conftest import FIXTURES
from own_logs import OWN_LOGS
from real_logs import needs_real_logs
from shape import check
from ziplog import ZSTD, write_archive
from vesk_inspect.log import read_eval_log

# file, status, samples, events in its first sample
LOGS = [
    ("test_eval_set/2024-08-29T15-11-17+00-00_popularity_5EAmX6wjMFqea6WY7XHzZp.json", "success", 0, 0),
    ("test_eval_set/2024-08-29T15-11-18+00-00_popularity_5EAmX6wjMFqea6WY7XHzZp.json", "error", 0, 0),
    ("analysis/test_logs/2025-05-12T20-28-13-04-00_no-samples.json", "cancelled", 0, 0),
    ("analysis/test_logs/2025-05-12T20-28-13-04-00_popularity.json", "cancelled", 3, None),
    ("analysis/test_logs/2025-05-12T20-28-26-04-00_security-guide.json", "success", 3, None),
    ("log/test_eval_log/log_formats.json", "success", 1, None),
    ("log/test_eval_log/log_formats.eval", "success", 1, None),
    ("log/test_eval_log/log_read_sample.eval", "success", 1, 17),
    ("log/test_eval_log/log_streaming.eval", "success", 4, None),
    ("log/test_list_logs/2024-11-05T13-31-45-05-00_input-task_8zXjbRzCWrL9GXiXo2vus9.json", "success", 1, None),
    ("log/test_list_logs/2024-11-05T13-32-37-05-00_input-task_hxs4q9azL3ySGkjJirypKZ.eval", "success", 1, None),
    ("log/test_list_logs/custom.eval", "success", 1, None),
    ("log/test_list_logs/ignore.json", "success", 1, None),
    ("model_retry/retry-2-then-success.eval", "success", 1, 13),
]


# Where the log is (a real one, a file under the real logs; the project's own, its kind), status,
# samples, events in its first sample.
READS = [pytest.param("real", *log, id=os.path.basename(log[0]), marks=needs_real_logs) for log in LOGS] + [
    pytest.param("own", kind, *OWN_LOGS[kind][2:], id=f"own-{kind}") for kind in OWN_LOGS]


@pytest.mark.parametrize("source,name,status,samples,events", READS)
def test_log_reads_whole_and_header(request, source, name, status, samples, events):
    path = log_path(request, source, name)
    log = read_eval_log(path)
    check(log, "EvalLog")
    assert log.status == status
    assert log.location == path
    assert len(log.samples or []) == samples
    if samples:
        assert all(s.events for s in log.samples)
        if events is not None:
            assert len(log.samples[0].events) == events
        # ids are filled in from the samples when the file lacks them
        assert log.eval.dataset.sample_ids
    header = read_eval_log(path, True)
    check(header, "EvalLog")
    assert header.samples is None and header.reductions is None
    assert header.status == status
    assert header.eval.task == log.eval.task
    assert header.results == log.results


def log_path(request, source, name):
    """A real log's path (`name` under the real logs) or an own log's (`name` its kind)."""
    return request.getfixturevalue("own_logs")[name] if source == "own" else os.path.join(FIXTURES, name)


# Where the log is, as for READS.
SOURCES = [pytest.param("real", log[0], id=os.path.basename(log[0]), marks=needs_real_logs) for log in LOGS] + [
    pytest.param("own", kind, id=f"own-{kind}") for kind in OWN_LOGS]


@pytest.mark.parametrize("fmt", ["eval", "json"])
@pytest.mark.parametrize("source,name", SOURCES)
def test_fixture_written_again_reads_back_identically(request, source, name, fmt, tmp_path):
    from inspect_ai.log import read_eval_log as framework_read, write_eval_log
    log = framework_read(log_path(request, source, name))
    out = str(tmp_path / f"2025-01-01T00-00-00+00-00_copy_X.{fmt}")
    write_eval_log(log, out)
    again = framework_read(out)
    if fmt == "eval" and log.samples is None:
        log.samples = []  # an archive always has its (possibly empty) list of samples
    assert again == log
    assert framework_read(out, header_only=True).eval == log.eval


@pytest.mark.parametrize("fmt", ["eval", "json"])
def test_a_failed_write_leaves_no_file_behind(fmt, tmp_path, own_logs):
    from inspect_ai.log import read_eval_log as framework_read, write_eval_log
    log = framework_read(own_logs["json"])
    log.eval.task = "not text \udcff"
    with pytest.raises(UnicodeEncodeError):
        write_eval_log(log, str(tmp_path / f"2025-01-01T00-00-00+00-00_copy_X.{fmt}"))
    assert os.listdir(tmp_path) == []


def test_event_and_message_timestamps_are_aware_datetimes(own_logs):
    log = read_eval_log(own_logs["eval"])
    sample = log.samples[0]
    assert all(e.timestamp.tzinfo is not None for e in sample.events)
    assert isinstance(log.eval.created, str) and isinstance(log.stats.started_at, str)


@needs_real_logs
def test_older_logs_are_migrated():
    # events and attachments under "transcript"; reductions inside the results
    log = read_eval_log(os.path.join(FIXTURES, "log/test_eval_log/log_formats.json"))
    assert [e.event for e in log.samples[0].events][:2] == ["sample_init", "step"]
    assert log.samples[0].attachments
    assert log.reductions[0].scorer == "match" and log.reductions[0].samples[0].sample_id == 1
    # an event without working_start, a change without value
    change = log.samples[0].events[2].changes[0]
    assert (change.op, change.value, change.replaced, change.from_) == ("remove", None, None, None)


def _corrupt_samples(src, dst):
    text = open(src, encoding="utf-8").read()
    cut = text.index('\n  "samples"') + 1
    with open(dst, "w", encoding="utf-8") as f:
        f.write(text[:cut] + '"samples": [ this is not JSON')


def test_json_header_read_stops_before_samples(tmp_path, own_logs):
    src = own_logs["json"]
    dst = str(tmp_path / os.path.basename(src))
    _corrupt_samples(src, dst)
    header = read_eval_log(dst, True)
    assert header.eval.task == "greeting" and header.results.total_samples == 2
    with pytest.raises(ValueError):
        read_eval_log(dst)


def test_eval_header_read_opens_only_the_header(tmp_path, monkeypatch, own_logs):
    import zipfile
    opened = []
    real = zipfile.ZipFile.open
    monkeypatch.setattr(zipfile.ZipFile, "open",
                        lambda self, name, *args, **kw: opened.append(getattr(name, "filename", name)) or real(self, name, *args, **kw))
    read_eval_log(own_logs["eval"], True)
    assert opened == ["header.json"]


def test_eval_without_header_reads_as_started(tmp_path, own_logs):
    import zipfile
    src = own_logs["eval"]
    dst = str(tmp_path / "2025-07-05T09-59-48-04-00_popularity_X.eval")
    with zipfile.ZipFile(src) as zin, zipfile.ZipFile(dst, "w", zipfile.ZIP_DEFLATED) as zout:
        for info in zin.infolist():
            if info.filename not in ("header.json", "summaries.json", "reductions.json"):
                zout.writestr(info, zin.read(info))
    for header_only in (True, False):
        log = read_eval_log(dst, header_only)
        check(log, "EvalLog")
        assert log.status == "started" and log.results is None
        # vesk needs times it can read: unknown ones are filled from those known
        assert log.stats.started_at == log.stats.completed_at == log.eval.created
    assert len(read_eval_log(dst).samples) == 2


def test_zstd_archives_are_read(tmp_path, own_logs):
    pytest.importorskip("zstandard")
    import zipfile
    src = own_logs["eval"]
    dst = tmp_path / "2024-10-15T12-53-13-04-00_popularity_Z.eval"
    # a zip whose entries use method 93 (zstd), as newer framework versions write
    with zipfile.ZipFile(src) as zin:
        write_archive(dst, {info.filename: zin.read(info) for info in zin.infolist()}, ZSTD)
    log = read_eval_log(str(dst))
    check(log, "EvalLog")
    assert [s.scores["includes"].value for s in log.samples] == ["C", "I"]
    assert read_eval_log(str(dst), True).eval.task == "greeting"


@needs_real_logs
def test_model_inputs_kept_once_per_sample_are_put_back():
    log = read_eval_log(os.path.join(FIXTURES, "model_retry/retry-2-then-success.eval"))
    models = [e for e in log.samples[0].events if e.event == "model"]
    assert len(models) == 3
    assert all([(m.role, m.content) for m in e.input] == [("user", "hello")] for e in models)


A, B, C = ({"role": "user", "content": t} for t in "abc")
CALL_0, CALL_1 = {"role": "user", "content": "first"}, {"role": "user", "content": "second"}
# input_refs, call as stored, input read, call request read
POOL_REFS = [
    ([[0, 2]], None, ["a", "b"], None),
    ([[0, 1], [2, 3]], None, ["a", "c"], None),
    ([[2, 9]], None, ["c"], None),
    ([[5, 9]], None, [], None),
    ([[0, 1]], {"request": {"model": "m"}, "call_refs": [[0, 2]]}, ["a"],
     {"model": "m", "messages": [CALL_0, CALL_1]}),
    ([[0, 1]], {"request": {}, "call_key": "contents", "call_refs": [[1, 5]]}, ["a"],
     {"contents": [CALL_1]}),
]


@pytest.mark.parametrize("fmt", ["json", "eval"])
def test_model_inputs_and_call_messages_come_from_the_sample_pools(tmp_path, fmt, own_logs):
    import json
    import zipfile
    with zipfile.ZipFile(own_logs["eval"]) as zf:
        header = json.loads(zf.read("header.json"))
    events = [{"event": "model", "timestamp": "2025-01-01T00:00:00+00:00", "model": "mockllm/model",
               "input": [], "input_refs": refs, "tools": [], "tool_choice": "auto", "config": {},
               "output": {"model": "mockllm/model", "choices": []},
               **({"call": {"response": {}, **call}} if call else {})}
              for refs, call, _, _ in POOL_REFS]
    sample = {"id": 1, "epoch": 1, "input": "x", "target": "y", "events": events,
              "events_data": {"messages": [A, B, C], "calls": [CALL_0, CALL_1]}}
    path = tmp_path / f"2025-01-01T00-00-00+00-00_pools_X.{fmt}"
    if fmt == "json":
        path.write_text(json.dumps({**header, "samples": [sample]}))
    else:
        write_archive(path, {"header.json": json.dumps(header).encode(),
                             "samples/1_epoch_1.json": json.dumps(sample).encode()})
    log = read_eval_log(str(path))
    check(log, "EvalLog")
    got = [([m.content for m in e.input], e.call and e.call.request) for e in log.samples[0].events]
    assert got == [(texts, request) for _, _, texts, request in POOL_REFS]


def test_unknown_extension_is_refused(tmp_path):
    p = tmp_path / "2024-01-01T00-00-00_x_y.txt"
    p.write_text("{}")
    with pytest.raises(ValueError, match="No recorder for location"):
        read_eval_log(str(p))


def _damaged_eval(src, dst, damage):
    """A copy of an .eval log with `damage` applied to the JSON of each sample."""
    import json
    import zipfile
    with zipfile.ZipFile(src) as zin, zipfile.ZipFile(dst, "w") as zout:
        for info in zin.infolist():
            data = zin.read(info)
            if info.filename.startswith("samples/"):
                sample = json.loads(data)
                damage(sample)
                data = json.dumps(sample).encode()
            zout.writestr(info.filename, data)


def _role(value):
    def damage(sample):
        sample["messages"][0]["role"] = value
    return damage


def _event_list(sample):
    sample["events"][1] = 3


# The reason names the bad value and where it sits: sample, field, index.
@pytest.mark.parametrize("damage,where,reason", [
    (_role(42), "(sample id 1, epoch 1).messages[0]", "ValueError: unknown message role 42"),
    (_role(["x"]), "(sample id 1, epoch 1).messages[0]", "ValueError: unknown message role ['x']"),
    (_event_list, "(sample id 1, epoch 1).events[1]", "AttributeError: 'int' object has no attribute 'get'"),
])
def test_a_damaged_sample_names_where_it_fails(tmp_path, own_logs, damage, where, reason):
    dst = str(tmp_path / "2024-01-01T00-00-00+00-00_damaged_Zz9.eval")
    _damaged_eval(own_logs["eval"], dst, damage)
    with pytest.raises(ValueError) as err:
        read_eval_log(dst)
    assert str(err.value) == f"{where}: {reason}"
