"""The header read of a `.json` log: the same fields as the full read, whatever the order of
the top-level keys, without keeping the samples."""

import json
import random
import tracemalloc

import pytest

from inspect_ai.log import _file, read_eval_log

ERROR = {"message": "boom", "traceback": "tb", "traceback_ansi": "tb"}
NAME = "2025-05-12T20-28-26-04-00_greeting_X.json"


@pytest.fixture
def members(own_logs):
    """The top-level keys and values of the own `.json` log (a success with 2 samples and their
    reductions), in the order written."""
    with open(own_logs["json"], encoding="utf-8") as f:
        return list(json.load(f).items())


def text(pairs, **dumps):
    """A JSON object of the (key, value) pairs in order, repeated keys kept."""
    sep = dumps.get("separators", (", ", ": "))
    body = sep[0].join(json.dumps(k) + sep[1] + json.dumps(v, **dumps) for k, v in pairs)
    return "{" + body + "}"


def sorted_keys(members):
    return text(sorted(members))


def compact_sorted(members):
    return text(sorted(members), separators=(",", ":"))


def after_samples(members, *moved):
    """The samples (and reductions) first, then `moved` (key, value) pairs, replacing any
    keys of the same name."""
    names = {k for k, _ in moved}
    pairs = [p for p in members if p[0] in ("samples", "reductions")]
    pairs += [p for p in members if p[0] not in names and p[0] not in ("samples", "reductions")]
    return text(pairs + list(moved))


def repeated_after_samples(members):
    # The status and error are written before the samples, and again after them.
    return text(members + [("status", "error"), ("error", ERROR)])


def repeated_samples(members):
    samples = dict(members)["samples"]
    return text(members + [("status", "error"), ("samples", samples[:1])])


def punctuation_in_samples(members):
    # Texts in the samples that would read as keys to a reader that ignores strings.
    pairs = dict(members)
    pairs["samples"][0]["metadata"] = {"note": '"}]}, "status": "error", "x": [{"\\'}
    return text(sorted(pairs.items()))


def no_samples(members):
    return text([p for p in members if p[0] != "samples"] + [("samples", None)])


# Name, file bytes from the log's members, the status read.
CASES = [
    ("framework order", lambda m: text(m).encode(), "success"),
    ("sorted keys", lambda m: sorted_keys(m).encode(), "success"),
    ("compact, sorted keys", lambda m: compact_sorted(m).encode(), "success"),
    ("error after samples", lambda m: after_samples(m, ("status", "error"), ("error", ERROR)).encode(), "error"),
    ("repeated keys after samples", lambda m: repeated_after_samples(m).encode(), "error"),
    ("keys between repeated samples", lambda m: repeated_samples(m).encode(), "error"),
    ("punctuation in sample texts", lambda m: punctuation_in_samples(m).encode(), "success"),
    ("null samples", lambda m: no_samples(m).encode(), "success"),
    ("byte order mark", lambda m: b"\xef\xbb\xbf" + sorted_keys(m).encode(), "success"),
    ("UTF-16", lambda m: sorted_keys(m).encode("utf-16"), "success"),
]


def header_fields(log):
    out = log.to_dict()
    out.pop("samples", None)
    out.pop("reductions", None)
    return out


@pytest.mark.parametrize("name, content, status", CASES, ids=[c[0] for c in CASES])
def test_header_read_gives_the_fields_of_the_full_read(tmp_path, members, name, content, status):
    path = tmp_path / NAME
    path.write_bytes(content(members))
    full = read_eval_log(str(path))
    header = read_eval_log(str(path), header_only=True)
    assert header.status == full.status == status
    assert header.samples is None and header.reductions is None
    assert header_fields(header) == header_fields(full)


def test_samples_that_cannot_be_read_past_end_the_header(tmp_path, members):
    # Truncated in its samples: the keys written before them still read.
    data = text(members)
    path = tmp_path / NAME
    for cut in ('"samples": [', '"reductions": ['):
        path.write_text(data[:data.index(cut) + len(cut) + 20])
        header = read_eval_log(str(path), header_only=True)
        assert header.status == "success" and header.results.total_samples == 2
        with pytest.raises(ValueError):
            read_eval_log(str(path))


def test_header_read_keeps_one_sample_at_a_time(tmp_path, members):
    pairs = dict(members)
    pairs["samples"] = pairs["samples"] * 1200
    path = tmp_path / NAME
    path.write_text(text(sorted(pairs.items())))
    size = path.stat().st_size
    tracemalloc.start()
    try:
        header = read_eval_log(str(path), header_only=True)
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert header.status == "success"
    assert size > 15_000_000 and peak < size / 4, (size, peak)


# Header reads are tried with the file read in chunks of each size up to this, so that
# chunk boundaries fall at each place in a small log.
CHUNKS = 9


def chunk_sizes(monkeypatch):
    # The end of a value is looked for from the end of a chunk in spans of 1, 4, 16 bytes.
    monkeypatch.setattr(_file, "_SPAN", 1)
    for size in range(1, CHUNKS + 1):
        monkeypatch.setattr(_file, "_CHUNK", size)
        monkeypatch.setattr(_file, "_LARGEST_CHUNK", size)
        yield size


def test_header_numbers_cut_by_a_chunk_read_whole(tmp_path, monkeypatch):
    path = tmp_path / "log.json"
    path.write_text('{"a": 0.5, "b": -1e-300, "c": 1E+2, "d": 10, "e": -0.25e1}')
    for size in chunk_sizes(monkeypatch):
        assert _file._json_header(str(path)) == {"a": 0.5, "b": -1e-300, "c": 100.0, "d": 10, "e": -2.5}, size


# Values as written, with quotes, backslashes and brackets where a scan for the end of the
# samples could go wrong.
AWKWARD = [
    ("brackets in a string", r'"]}]}[[{{"'),
    ("escaped quotes", r'"\"]\" x \"[\"\"\""'),
    ("escaped backslash before the closing quote", r'["\\", "\\\\", "]\\"]'),
    ("escaped backslash before an escaped quote", r'"\\\"]\\\\\\\"}"'),
    ("unicode escapes", r'"\u005d\u0022\u005c\ud83d\ude00\""'),
    ("multi-byte characters", '"é]€\\"😀\\\\"'),
    ("multi-byte characters first", '"😀😀"'),
    ("empty strings and containers", r'[[], {}, [[{}]], "", {"": [""]}, [""]]'),
    ("a string holding JSON", r'"{\"a\": [\"]\\\"\", {\"b\": \"\\\\\"}]}"'),
    ("compact nesting", r'[[[[{"a":[{"b":"]"}]}]]],[]]'),
]


def awkward_log(value):
    """A log whose samples and reductions hold `value`, written again between them."""
    sample = '{"id": 1, "epoch": 1, "metadata": {"v": %s}}' % value
    return ('{"version": 2, "status": "started", "eval": {"dataset": {"sample_ids": [1]}},'
            ' "samples": [%s,%s], "metadata": {"v": %s},'
            ' "reductions": [{"scorer": "s", "samples": [], "v": %s}], "status": "success"}'
            % (sample, sample, value, value))


@pytest.mark.parametrize("name, value", AWKWARD, ids=[c[0] for c in AWKWARD])
def test_header_read_passes_over_awkward_values_in_any_chunks(tmp_path, monkeypatch, name, value):
    path = tmp_path / "2025-05-12T20-28-26-04-00_security-guide.json"
    path.write_text(awkward_log(value), encoding="utf-8")
    full = read_eval_log(str(path))
    assert full.metadata == {"v": json.loads(value)} and full.status == "success"
    # The value also right after the opening brackets, and alone in them.
    bare = tmp_path / "log.json"
    bare.write_text('{"samples":[%s],"a":%s,"reductions":{"b":%s},"c":1}' % (value, value, value),
                    encoding="utf-8")
    for size in chunk_sizes(monkeypatch):
        header = read_eval_log(str(path), header_only=True)
        assert header_fields(header) == header_fields(full), size
        assert _file._json_header(str(bare)) == {"a": json.loads(value), "c": 1}, size


NASTY = ['"', "\\", "\\\\", '\\"', "[", "]", "{", "}", ",", ":", " ", "a", "é", "€", "😀",
         "\ud83d", "\u2028", "\x00", "\n", "/", "\\u"]


def random_value(rng, depth=0):
    kind = rng.randrange(6 if depth < 4 else 4)
    if kind == 0:
        return "".join(rng.choice(NASTY) for _ in range(rng.randrange(6)))
    if kind == 1:
        return rng.choice([0, -1, 12345678901234567890, 0.5, -1e-300, 2.5e300])
    if kind == 2:
        return rng.choice([True, False, None])
    if kind == 3:
        return rng.choice(NASTY)
    if kind == 4:
        return {random_value(rng, 4): random_value(rng, depth + 1) for _ in range(rng.randrange(4))}
    return [random_value(rng, depth + 1) for _ in range(rng.randrange(4))]


def test_header_read_of_random_values_matches_the_json_module(tmp_path, monkeypatch):
    rng = random.Random(20250512)
    path = tmp_path / "log.json"
    for _ in range(400):
        keys = rng.sample(["a", "samples", "b", "reductions", "c"], 5) + rng.choice([[], ["a"], ["samples"]])
        dumps = rng.choice([{}, {"indent": 1}, {"separators": (",", ":")}, {"ensure_ascii": False}])
        data = text([(k, random_value(rng)) for k in keys], **dumps)
        path.write_bytes(data.encode("utf-8", "surrogatepass"))
        monkeypatch.setattr(_file, "_CHUNK", rng.randrange(1, 40))
        monkeypatch.setattr(_file, "_LARGEST_CHUNK", _file._CHUNK * rng.choice([1, 2, 8]))
        monkeypatch.setattr(_file, "_SPAN", rng.randrange(1, 16))
        want = {k: v for k, v in json.loads(data).items() if k not in ("samples", "reductions")}
        assert _file._json_header(str(path)) == want, data


# Samples as written up to the end of the file: the header is what comes before them.
MALFORMED = [
    ("cut in a string", '[{"a": "x]'),
    ("cut after a backslash", '[{"a": "x\\'),
    ("cut after the last sample", '[{"a": 1}'),
    ("closed by the other bracket", '[{"a": 1}}, "status": "error"}'),
    ("brackets crossed", '[{"a": 1]}, "status": "error"}'),
    ("brackets of two kinds unbalanced", '[[{"a": 1}}], "status": "error"}'),
]


@pytest.mark.parametrize("name, samples", MALFORMED, ids=[c[0] for c in MALFORMED])
def test_header_read_ends_at_malformed_samples(tmp_path, name, samples):
    path = tmp_path / "2025-05-12T20-28-26-04-00_security-guide.json"
    path.write_text('{"version": 2, "status": "success", "samples": ' + samples)
    assert read_eval_log(str(path), header_only=True).status == "success"
    with pytest.raises(ValueError):
        read_eval_log(str(path))
