"""Reading, writing and listing log files in the `.json` and `.eval` formats."""

from __future__ import annotations

import codecs
import json
import os
import re
import struct
import zipfile
from array import array
from itertools import accumulate
from typing import Any, Callable, Iterator

from .._record import Record, dump
from .._types import EvalLog, EvalSample, EvalSampleReductions, EvalStats

_ZSTD_METHOD = 93
_LOG_JSON_NAME = re.compile(r"^\d{4}-\d{2}-\d{2}T\d{2}[:-]\d{2}[:-]\d{2}.*$")


# ---- locations ------------------------------------------------------------------

def local_path(location: str) -> str:
    """The file path of a location given as a path or a `file://` name (the
    path written after the scheme as it is, not percent-encoded)."""
    if location.startswith("file://"):
        return location[len("file://"):]
    return location


def file_uri(path: str) -> str:
    return "file://" + os.path.abspath(path)


def _format_of(location: str) -> str:
    if location.endswith(".eval"):
        return "eval"
    if location.endswith(".json"):
        return "json"
    raise ValueError(f"No recorder for location: {location}")


# ---- reading ---------------------------------------------------------------------

def read_eval_log(log_file: Any, header_only: bool = False,
                  resolve_attachments: bool = False, format: str = "auto") -> EvalLog:
    location = getattr(log_file, "name", log_file)
    location = os.fspath(location)
    fmt = _format_of(location) if format == "auto" else format
    path = local_path(location)
    if fmt == "json":
        log = _read_json(path, header_only)
    else:
        log = _read_eval(path, header_only)
    log.location = location
    if not header_only and log.samples and log.eval.dataset.sample_ids is None:
        ids: list = []
        for s in log.samples:
            if s.id not in ids:
                ids.append(s.id)
        log.eval.dataset.sample_ids = ids
    return log


def _read_json(path: str, header_only: bool) -> EvalLog:
    if not header_only:
        with open(path, "rb") as f:
            return EvalLog.from_dict(json.loads(f.read()))
    log = EvalLog.from_dict(_json_header(path))
    log.reductions = None
    return log


# Keys of a `.json` log that a header read passes over without keeping.
_NOT_IN_HEADER = ("samples", "reductions")
# A value cut short by the end of what is read fails to decode at most this far from that
# end (the longest literal), or, a text, where the text begins.
_LONGEST_CUT = len("-Infinity")
# Bytes read at a time from a `.json` log by a header read, at first.
_CHUNK = 1 << 15
# Bytes read at most at a time while passing over a value, the reads doubling from _CHUNK.
_LARGEST_CHUNK = 1 << 18


class _Stream:
    """Decodes JSON values one after another from a file read in chunks, so that only the
    part of the file being parsed is held. The file's encoding is found as `json.loads`
    finds it (UTF-8 with or without a byte order mark, UTF-16, UTF-32)."""

    def __init__(self, f: Any) -> None:
        self.f = f
        self.encoding = ""
        self.dec: Any = None
        self.buf = ""
        self.pos = 0
        self.eof = False
        self.json = json.JSONDecoder()
        self.chunk = _CHUNK

    def more(self) -> None:
        if self.eof:
            raise ValueError("unexpected end of log file")
        data = self.f.read(self.chunk)
        self.chunk = min(self.chunk * 2, 1 << 24)
        if self.dec is None:
            self.encoding = json.detect_encoding(data)
            self.dec = codecs.getincrementaldecoder(self.encoding)("surrogatepass")
        if not data:
            self.eof = True
            self.buf += self.dec.decode(b"", final=True)
        else:
            self.buf = self.buf[self.pos:] + self.dec.decode(data)
            self.pos = 0

    def peek(self) -> str:
        while True:
            while self.pos < len(self.buf) and self.buf[self.pos] in " \t\r\n":
                self.pos += 1
            if self.pos < len(self.buf):
                return self.buf[self.pos]
            self.more()

    def expect(self, ch: str) -> None:
        if self.peek() != ch:
            raise ValueError(f"malformed log file: expected '{ch}'")
        self.pos += 1

    def value(self) -> Any:
        self.peek()
        while True:
            try:
                v, end = self.json.raw_decode(self.buf, self.pos)
            except json.JSONDecodeError as e:
                # Only a value cut short by the end of the buffer is read again with more.
                cut = e.msg.startswith("Unterminated string") or e.pos + _LONGEST_CUT >= len(self.buf)
                if self.eof or not cut:
                    raise
                self.more()
                continue
            # a number cut near the end of the buffer ("1.", "1e-") decodes too early
            if end + _LONGEST_CUT >= len(self.buf) and not self.eof:
                self.more()
                continue
            self.pos = end
            self.chunk = _CHUNK
            return v

    def members(self, close: str) -> Iterator[Any]:
        """The members of the array or object whose opening was just read, up to `close`:
        yields each one's key (None in an array) with the stream at its value, which the
        caller reads or skips before the next."""
        if self.peek() == close:
            self.pos += 1
            return
        while True:
            key = None
            if close == "}":
                key = self.value()
                self.expect(":")
            yield key
            if self.peek() != ",":
                break
            self.pos += 1
        self.expect(close)

    def skip(self) -> None:
        """Passes over one value. An array or object in UTF-8 is scanned as bytes for where
        it ends; in UTF-16 or UTF-32 its members are decoded one at a time and dropped."""
        close = {"[": "]", "{": "}"}.get(self.peek())
        if close is None:
            self.value()
        elif self.encoding.startswith("utf-8"):
            self.scan(close)
        else:
            self.pos += 1
            for _ in self.members(close):
                self.value()

    def scan(self, close: str) -> None:
        """Passes over the array or object whose opening bracket starts the buffer: the file
        is read from after that bracket in chunks of bytes, none decoded, and once the value
        ends, decoding goes on from there."""
        start = (self.f.tell() - len(self.dec.getstate()[0])
                 - len(self.buf[self.pos + 1:].encode("utf-8", "surrogatepass")))
        self.f.seek(start)
        value = _ValueEnd(close)
        chunk = bytearray(_CHUNK)
        while True:
            n = self.f.readinto(chunk)
            if not n:
                raise ValueError("unexpected end of log file")
            data = chunk if n == len(chunk) else chunk[:n]
            end = value.feed(data)
            if end >= 0:
                break
            start += n
            if len(chunk) < _LARGEST_CHUNK:
                chunk = bytearray(min(2 * len(chunk), _LARGEST_CHUNK))
        if data[end - 1] != ord(close) or value.square:
            raise ValueError("malformed log file: unbalanced brackets")
        self.f.seek(start + end)
        self.buf, self.pos, self.eof = "", 0, False
        self.dec = codecs.getincrementaldecoder("utf-8")("surrogatepass")


# All bytes but the quotes and brackets, which alone tell where a JSON value ends.
_NOT_STRUCTURE = bytes(c for c in range(256) if c not in b'"[]{}')
# Braces as brackets, where only the depth matters.
_ONE_KIND = bytes.maketrans(b"{}", b"[]")
# Each bracket as the change of depth it makes, read as a signed byte.
_DEPTH_STEP = bytes.maketrans(b"[]{}", b"\x01\xff\x01\xff")
# Brackets closed right after they open are dropped this many times over at most (once for
# each level of nesting) before the depth is summed over the rest.
_PAIR_PASSES = 8
# The bytes at the end of a chunk first looked at for where a value ends in it.
_SPAN = 1 << 10
_BACKSLASH, _BLANK = b'\\ '


def _run(data: bytearray, last: int) -> int:
    """The length of the run of backslashes that ends at `last`."""
    start = last
    while start and data[start - 1] == _BACKSLASH:
        start -= 1
    return last + 1 - start


class _ValueEnd:
    """Finds where a JSON array or object in UTF-8 ends, from its bytes after the opening
    bracket fed a chunk at a time. Every byte is handled by C-speed byte operations only:
    escaped quotes are blanked, the quotes and brackets kept, the brackets between quotes
    dropped, and the depth summed over the rest. Only the brackets are checked: a value
    nested right that breaks JSON in other ways is passed over."""

    def __init__(self, close: str) -> None:
        self.escaping = False  # whether the bytes fed so far end in an escaping backslash
        self.text = False      # whether they end inside a string
        self.depth = 1
        self.square = int(close == "]")  # '[' less ']'

    def feed(self, data: bytearray) -> int:
        """The offset in `data` just past the value's end, or -1 when it goes on past it."""
        return self._end(self._blank_escaped_quotes(data))

    def _blank_escaped_quotes(self, data: bytearray) -> bytearray:
        """`data` with each quote that a backslash escapes blanked."""
        if self.escaping:
            data[0] = _BLANK
        self.escaping = data.endswith(b"\\") and _run(data, len(data) - 1) % 2 == 1
        # One by one while they are few (one in 256 bytes), else with every escape by replacing.
        few = 1 + (len(data) >> 8)
        find, backslash = data.find, _BACKSLASH
        i = find(b'\\"')
        while i >= 0:
            few -= 1
            if few < 0:
                return data.replace(b"\\\\", b"  ").replace(b'\\"', b"  ")
            if i and data[i - 1] != backslash or _run(data, i) % 2:
                data[i + 1] = _BLANK
            i = find(b'\\"', i + 2)
        return data

    def _end(self, data: bytearray) -> int:
        """As `feed`, once escaped quotes are blanked."""
        text, depth = self.text, self.depth
        brackets = self._brackets(data)
        steps = array("b", brackets.translate(_DEPTH_STEP))
        if depth + min(accumulate(self._unpaired(brackets), initial=0)) > 0:
            self.depth += sum(steps)
            self.square += brackets.count(b"[") - brackets.count(b"]")
            return -1
        # The value ends at the n-th bracket outside strings, where the depth falls to zero.
        n = list(accumulate(steps, initial=depth)).index(0)
        self.square += brackets.count(b"[", 0, n) - brackets.count(b"]", 0, n)
        # What follows the value is mostly short: the bracket is looked for at the end of
        # data, in ever longer spans (each starting inside a string or not as the number of
        # quotes after it tells), then found by halving the span.
        behind, last_text = len(brackets) - n, self.text
        span = _SPAN
        while True:
            start = max(0, len(data) - span)
            text = last_text ^ (data.count(b'"', start) % 2 == 1)
            self.text = text
            found = len(self._brackets(data[start:]))
            if found > behind or not start:
                break
            span *= 4
        n, self.text = found - behind, text
        stop = len(data)
        while stop - start > 1:
            middle = (start + stop) // 2
            text = self.text
            found = len(self._brackets(data[start:middle]))
            if found >= n:
                stop, self.text = middle, text
            else:
                start, n = middle, n - found
        return stop

    @staticmethod
    def _unpaired(brackets: bytes) -> array:
        """The changes of depth the brackets make, less pairs of them side by side (which
        change neither the depth nor its lowest point)."""
        nested = brackets.translate(_ONE_KIND)
        for _ in range(_PAIR_PASSES):
            inner = nested.replace(b"[]", b"")
            if len(inner) == len(nested):
                break
            nested = inner
        return array("b", nested.translate(_DEPTH_STEP))

    def _brackets(self, data: bytearray) -> bytes:
        """The brackets of `data` outside strings."""
        marks = data.translate(None, _NOT_STRUCTURE)
        # Two quotes side by side enclose nothing, in a string or out of one.
        marks = marks.replace(b'""""', b"").replace(b'""', b"")
        parts = marks.split(b'"')
        outside = b"".join(parts[self.text::2])
        if len(parts) % 2 == 0:
            self.text = not self.text
        return outside


def _json_header(path: str) -> dict:
    """The top-level keys of a `.json` log but `samples` and `reductions`, as the full read
    gives them (of a repeated key, the last), in any order. The values of those two are
    passed over and never kept whole; when they cannot be read to their end, the keys read
    before them are the header."""
    out: dict = {}
    with open(path, "rb") as f:
        s = _Stream(f)
        s.expect("{")
        for key in s.members("}"):
            if key not in _NOT_IN_HEADER:
                out[key] = s.value()
                continue
            try:
                s.skip()
            except ValueError:
                break
    return out


# No member of a log inflates past this, nor past the size its entry declares.
_MEMBER_CEILING = 1 << 30
# A member declared larger than this is inflated once without being kept before it is read.
_MEMBER_CHECKED = 1 << 26
_MEMBER_CHUNK = 1 << 20


def _zip_read(zf: zipfile.ZipFile, name: str) -> bytearray:
    """The inflated bytes of one member, read in a stream that stops at the ceiling: past it
    ValueError "sample member 'samples/1_epoch_1.json' inflates past 1 GiB" ("log member" for
    the others; "its declared size of N bytes" when that is the lower). A member that fails
    costs at most 64 MiB of memory; one that reads, about its size."""
    info = zf.getinfo(name)
    limit = min(info.file_size, _MEMBER_CEILING)
    if limit > _MEMBER_CHECKED:
        _inflate(zf, info, limit, None)
    out = bytearray()
    _inflate(zf, info, limit, out)
    return out


def _inflate(zf: zipfile.ZipFile, info: zipfile.ZipInfo, limit: int,
             out: bytearray | None) -> None:
    """Inflates a member up to `limit` bytes, appending them to `out` when given."""
    size = 0
    with _open_member(zf, info) as f:
        while chunk := f.read(min(_MEMBER_CHUNK, limit + 1 - size)):
            size += len(chunk)
            if size > limit:
                kind = "sample" if info.filename.startswith("samples/") else "log"
                past = ("1 GiB" if limit == _MEMBER_CEILING
                        else f"its declared size of {info.file_size} bytes")
                raise ValueError(f"{kind} member '{info.filename}' inflates past {past}")
            if out is not None:
                out += chunk


def _open_member(zf: zipfile.ZipFile, info: zipfile.ZipInfo) -> Any:
    """A stream of one member's inflated bytes; zstd members (which zipfile cannot open) are
    read from their stored bytes after the local header."""
    if info.compress_type != _ZSTD_METHOD:
        return zf.open(info)
    try:
        import zstandard
    except ImportError:
        raise ValueError(
            f"{zf.filename}: zstd-compressed log entries need the 'zstandard' package") from None
    fp = zf.fp
    assert fp is not None
    fp.seek(info.header_offset)
    header = fp.read(30)
    if header[:4] != b"PK\x03\x04":
        raise ValueError(f"{zf.filename}: bad zip entry {info.filename}")
    name_len, extra_len = struct.unpack("<HH", header[26:30])
    fp.seek(info.header_offset + 30 + name_len + extra_len)
    return zstandard.ZstdDecompressor().stream_reader(_Stored(fp, info.compress_size),
                                                      closefd=False)


class _Stored:
    """The next `size` bytes of a file, read from where it stands."""

    def __init__(self, f: Any, size: int) -> None:
        self.f = f
        self.left = size

    def read(self, n: int = -1) -> bytes:
        n = self.left if n < 0 else min(n, self.left)
        data = self.f.read(n)
        self.left -= len(data)
        return data


def _zip_json(zf: zipfile.ZipFile, name: str) -> Any:
    return json.loads(_zip_read(zf, name))


def _sample_sort_key(s: EvalSample) -> tuple:
    return (s.epoch, 0, s.id, "") if isinstance(s.id, int) else (s.epoch, 1, 0, str(s.id))


def _read_eval(path: str, header_only: bool) -> EvalLog:
    with zipfile.ZipFile(path) as zf:
        names = set(zf.namelist())
        if "header.json" in names:
            log = EvalLog.from_dict(_zip_json(zf, "header.json"))
        else:
            # still being written: only the start record is there
            start = _zip_json(zf, "_journal/start.json")
            log = EvalLog.from_dict({**start, "status": "started"})
            log.stats = EvalStats()
        if header_only:
            log.samples = None
            log.reductions = None
            return log
        samples = [EvalSample.from_dict(_zip_json(zf, n)) for n in sorted(names)
                   if n.startswith("samples/") and n.endswith(".json")]
        samples.sort(key=_sample_sort_key)
        log.samples = samples
        if "reductions.json" in names:
            log.reductions = [EvalSampleReductions.from_dict(r)
                              for r in _zip_json(zf, "reductions.json")]
        return log


def read_eval_log_sample(log_file: str, id: Any, epoch: int = 1) -> EvalSample:
    log = read_eval_log(log_file)
    for s in log.samples or []:
        if s.id == id and s.epoch == epoch:
            return s
    raise IndexError(f"Sample id {id} for epoch {epoch} not found in log {log_file}")


# ---- writing ----------------------------------------------------------------------

_TOP_KEYS = ("version", "status", "eval", "plan", "results", "stats", "error", "invalidated",
             "log_updates", "config_updates", "tags", "metadata", "samples", "reductions")


def _to_json(value: Any) -> bytes:
    return json.dumps(dump(value), indent=2, ensure_ascii=False).encode("utf-8")


def write_eval_log(log: EvalLog, location: str | None = None, format: str = "auto") -> None:
    location = os.fspath(location or log.location)
    fmt = _format_of(location) if format == "auto" else format
    path = local_path(location)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    data = log.to_dict()
    if fmt == "json":
        ordered = {k: data[k] for k in _TOP_KEYS if k in data}
        _replace_with(path, lambda tmp: _write_bytes(tmp, _to_json(ordered)))
    else:
        _replace_with(path, lambda tmp: _write_eval(tmp, log, data))
    log.location = location


def _write_bytes(path: str, data: bytes) -> None:
    with open(path, "wb") as f:
        f.write(data)


def _replace_with(path: str, write: Callable[[str], None]) -> None:
    """Writes a file through a temporary one beside it, which a failed write removes."""
    tmp = path + ".tmp"
    try:
        write(tmp)
        os.replace(tmp, path)
    except BaseException:
        try:
            os.remove(tmp)
        except OSError:
            pass
        raise


def _write_eval(path: str, log: EvalLog, data: dict) -> None:
    header = {k: data[k] for k in _TOP_KEYS if k in data and k not in ("samples", "reductions")}
    start = {k: header[k] for k in ("version", "eval", "plan") if k in header}
    samples = log.samples or []
    summaries = [_summary(s) for s in samples]
    with zipfile.ZipFile(path, "w", compression=zipfile.ZIP_DEFLATED) as zf:
        zf.writestr("_journal/start.json", _to_json(start))
        for s in samples:
            zf.writestr(f"samples/{s.id}_epoch_{s.epoch}.json", _to_json(s))
        if summaries:
            zf.writestr("_journal/summaries/1.json", _to_json(summaries))
        zf.writestr("summaries.json", _to_json(summaries))
        if log.reductions:
            zf.writestr("reductions.json", _to_json(log.reductions))
        zf.writestr("header.json", _to_json(header))


def _summary(s: EvalSample) -> dict:
    out = {"id": s.id, "epoch": s.epoch, "input": s.input, "target": s.target,
           "metadata": s.metadata, "scores": s.scores, "model_usage": s.model_usage,
           "total_time": s.total_time, "working_time": s.working_time, "uuid": s.uuid,
           "error": s.error, "retries": 0, "completed": True}
    return {k: dump(v) for k, v in out.items() if v is not None}


# ---- listing ----------------------------------------------------------------------

class EvalLogInfo(Record):
    """One log of a listing."""
    _fields = [("name", "name", None, ""), ("type", "type", None, "file"),
               ("size", "size", None, 0), ("mtime", "mtime", None, None),
               ("task", "task", None, ""), ("task_id", "task_id", None, ""),
               ("suffix", "suffix", None, None)]


def is_log_file(file_name: str, formats: list[str] | None = None) -> bool:
    """Whether a file name counts as a log: any `.eval`; a `.json` only with a timestamped name."""
    base = os.path.basename(file_name)
    allowed = formats or ["eval", "json"]
    if base.endswith(".eval"):
        return "eval" in allowed
    if base.endswith(".json"):
        return "json" in allowed and _LOG_JSON_NAME.match(base) is not None
    return False


def log_info(path: str, header: Callable[[], EvalLog] | None = None) -> EvalLogInfo:
    """The listing entry of one log file; task and task ID come from the name
    `{created}_{task}_{id}`, else from the log's header."""
    st = os.stat(path)
    stem = os.path.basename(path).rsplit(".", 1)[0]
    parts = stem.split("_")
    task, task_id, suffix = "", "", None
    if len(parts) >= 3:
        task = parts[1]
        id_parts = parts[-1].split("-")
        task_id = id_parts[0]
        suffix = id_parts[1] if len(id_parts) > 1 else None
    else:
        try:
            h = header() if header else read_eval_log(path, header_only=True)
            task, task_id = h.eval.task, h.eval.task_id
        except Exception:
            if len(parts) == 2:
                task = parts[1]
    return EvalLogInfo(name=file_uri(path), type="file", size=st.st_size,
                       mtime=st.st_mtime * 1000.0, task=task, task_id=task_id, suffix=suffix)


def list_eval_logs(log_dir: str = os.environ.get("INSPECT_LOG_DIR", "./logs"),
                   formats: list[str] | None = None,
                   filter: Callable[[EvalLog], bool] | None = None,
                   recursive: bool = True, descending: bool = True,
                   fs_options: dict | None = None) -> list[EvalLogInfo]:
    # As the framework does: a missing path gives no logs, a file gives itself when its name is
    # a log's, and a folder that cannot be read is passed over without a word.
    root = local_path(os.fspath(log_dir))
    if not os.path.isdir(root):
        found = [root] if os.path.exists(root) and is_log_file(os.path.basename(root), formats) else []
        return [log_info(p) for p in found]
    found = []
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        for fn in sorted(filenames):
            if is_log_file(fn, formats):
                found.append(os.path.join(dirpath, fn))
        if not recursive:
            break
    infos = [log_info(p) for p in found]
    if filter is not None:
        infos = [i for i in infos if filter(read_eval_log(i.name, header_only=True))]
    infos.sort(key=lambda i: i.mtime, reverse=descending)
    return infos
