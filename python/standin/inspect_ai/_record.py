"""Plain record classes for the log formats.

A record declares its fields once, as ``_fields``; the metaclass turns them into
``__slots__`` and a table for reading and writing.  Every declared field is always present
as an attribute: a value missing from the file (or null there) becomes the
field's default, or ``None`` when it has none.  Reading does no validation
beyond the conversions the fields name, so that large logs load quickly.
"""

from __future__ import annotations

from datetime import datetime
from typing import Any, Callable

_MISSING = object()


def F(name: str, conv: Callable[[Any], Any] | None = None, default: Any = None,
      key: str | None = None) -> tuple:
    """One field: attribute name, converter from the file's value, default
    (a callable making a fresh value, or a constant), and the key in the file."""
    return (name, key or name, conv, default)


class _RecordMeta(type):
    def __new__(mcs, name, bases, ns):
        own = tuple(ns.get("_fields", ()))
        ns["__slots__"] = tuple(f[0] for f in own)
        ns.pop("_fields", None)
        cls = super().__new__(mcs, name, bases, ns)
        inherited = ()
        for b in bases:
            inherited = getattr(b, "_spec", ()) or inherited
        cls._spec = inherited + own
        return cls


class LogValueError(ValueError):
    """A value of a log file that does not read: where it sits, outermost first
    ("samples[0] (sample id 1, epoch 1).messages[0]"), then the failure's type and text."""

    def __init__(self, cause: BaseException) -> None:
        super().__init__(cause)
        self.cause = cause
        self.where = ""
        self.__cause__ = cause

    def __str__(self) -> str:
        return f"{self.where.lstrip()}: {type(self.cause).__name__}: {self.cause}"


def located(error: BaseException, part: str) -> LogValueError:
    """The error marked as sitting at `part` (a key, "[index]" or " (label)") of what holds it."""
    out = error if isinstance(error, LogValueError) else LogValueError(error)
    dot = "." if out.where and not out.where.startswith(("[", " ")) else ""
    out.where = part + dot + out.where
    return out


def _failing(conv: Callable[[Any], Any], items: Any) -> Any:
    """The index (or key) of the first of the (index, item) pairs that `conv` fails on."""
    for at, item in items:
        try:
            conv(item)
        except Exception:
            return at
    return "?"


def _default(d: Any) -> Any:
    return d() if callable(d) else d


class Record(metaclass=_RecordMeta):
    _spec: tuple = ()

    def __init__(self, **kwargs: Any) -> None:
        for name, _key, _conv, default in self._spec:
            value = kwargs.pop(name, _MISSING)
            if value is _MISSING or value is None:
                value = _default(default)
            object.__setattr__(self, name, value)
        if kwargs:
            raise TypeError(
                f"{type(self).__name__} got unexpected fields: {', '.join(kwargs)}")

    @classmethod
    def from_dict(cls, data: dict) -> "Record":
        obj = cls.__new__(cls)
        get = data.get
        for name, key, conv, default in cls._spec:
            value = get(key)
            if value is None:
                value = _default(default)
            elif conv is not None:
                try:
                    value = conv(value)
                except Exception as e:
                    raise located(e, key)
            object.__setattr__(obj, name, value)
        return obj

    def to_dict(self) -> dict:
        out = {}
        for name, key, _conv, _default_ in self._spec:
            value = getattr(self, name)
            if value is not None:
                out[key] = dump(value)
        return out

    def model_dump(self) -> dict:
        return self.to_dict()

    def __eq__(self, other: object) -> bool:
        if type(other) is not type(self):
            return NotImplemented
        return all(getattr(self, f[0]) == getattr(other, f[0]) for f in self._spec)

    __hash__ = None  # type: ignore[assignment]

    def __repr__(self) -> str:
        inner = ", ".join(f"{f[0]}={getattr(self, f[0])!r}" for f in self._spec
                          if getattr(self, f[0]) is not None)
        return f"{type(self).__name__}({inner})"


def dump(value: Any) -> Any:
    """A record tree as plain JSON values (null fields left out)."""
    if isinstance(value, Record):
        return value.to_dict()
    if isinstance(value, dict):
        return {k: dump(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [dump(v) for v in value]
    if isinstance(value, datetime):
        return value.isoformat()
    return value


# ---- converters -------------------------------------------------------------

def rec(cls: type) -> Callable[[Any], Any]:
    def conv(v: Any) -> Any:
        return v if isinstance(v, Record) else cls.from_dict(v)
    return conv


def lst(conv: Callable[[Any], Any]) -> Callable[[Any], Any]:
    def convert(v: Any) -> Any:
        try:
            return [conv(x) for x in v]
        except Exception as e:
            raise located(e, f"[{_failing(conv, enumerate(v))}]")
    return convert


def dct(conv: Callable[[Any], Any]) -> Callable[[Any], Any]:
    def convert(v: Any) -> Any:
        try:
            return {k: conv(x) for k, x in v.items()}
        except Exception as e:
            raise located(e, f"[{_failing(conv, v.items())!r}]")
    return convert


def to_tuple(v: Any) -> Any:
    return tuple(v) if isinstance(v, list) else v


def to_datetime(v: Any) -> Any:
    """An aware datetime from ISO text (a text without an offset is local time)."""
    if isinstance(v, datetime):
        return v if v.tzinfo is not None else v.astimezone()
    if isinstance(v, str):
        dt = datetime.fromisoformat(v)
        return dt if dt.tzinfo is not None else dt.astimezone()
    return v


def now() -> datetime:
    return datetime.now().astimezone()
