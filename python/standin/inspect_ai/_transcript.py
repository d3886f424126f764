"""Recording the transcript of a running sample: events, spans and state changes."""

from __future__ import annotations

import contextlib
import contextvars
import time
from typing import Any, Iterator

from ._ids import short_uuid, span_id as new_span_id
from ._record import now
from ._types import BaseEvent, JsonChange, SpanBeginEvent, SpanEndEvent, StateEvent


class Transcript:
    def __init__(self) -> None:
        self.events: list[BaseEvent] = []
        self.spans: list[str] = []
        self.started = time.monotonic()

    def working_time(self) -> float:
        return time.monotonic() - self.started

    def add(self, event: BaseEvent) -> BaseEvent:
        if event.uuid is None:
            event.uuid = short_uuid()
        if event.span_id is None and self.spans:
            event.span_id = self.spans[-1]
        if not event.working_start:
            event.working_start = self.working_time()
        self.events.append(event)
        return event

    @contextlib.contextmanager
    def span(self, name: str, type: str | None = None) -> Iterator[str]:
        sid = new_span_id()
        parent = self.spans[-1] if self.spans else None
        self.add(SpanBeginEvent(id=sid, span_id=sid, parent_id=parent, type=type or name,
                                name=name, timestamp=now()))
        self.spans.append(sid)
        try:
            yield sid
        finally:
            self.spans.pop()
            self.add(SpanEndEvent(id=sid, span_id=sid, timestamp=now()))


_current: contextvars.ContextVar[Transcript | None] = contextvars.ContextVar(
    "inspect_transcript", default=None)


def transcript() -> Transcript:
    t = _current.get()
    if t is None:
        t = Transcript()
        _current.set(t)
    return t


@contextlib.contextmanager
def recording(t: Transcript) -> Iterator[Transcript]:
    token = _current.set(t)
    try:
        yield t
    finally:
        _current.reset(token)


# ---- state changes as JSON patches -----------------------------------------------

def _escape(key: Any) -> str:
    return str(key).replace("~", "~0").replace("/", "~1")


def json_changes(before: Any, after: Any, path: str = "") -> list[JsonChange]:
    """The changes that turn one JSON value into another."""
    if isinstance(before, dict) and isinstance(after, dict):
        out: list[JsonChange] = []
        for k in before:
            if k not in after:
                out.append(JsonChange(op="remove", path=f"{path}/{_escape(k)}"))
        for k, v in after.items():
            p = f"{path}/{_escape(k)}"
            if k not in before:
                out.append(JsonChange(op="add", path=p, value=v))
            else:
                out.extend(json_changes(before[k], v, p))
        return out
    if isinstance(before, list) and isinstance(after, list):
        out = []
        common = min(len(before), len(after))
        for i in range(common):
            out.extend(json_changes(before[i], after[i], f"{path}/{i}"))
        for i in range(common, len(after)):
            out.append(JsonChange(op="add", path=f"{path}/{i}", value=after[i]))
        for i in range(len(before) - 1, common - 1, -1):
            out.append(JsonChange(op="remove", path=f"{path}/{i}"))
        return out
    if before == after and type(before) is type(after):
        return []
    return [JsonChange(op="replace", path=path, value=after, replaced=before)]


def record_state_change(before: Any, after: Any) -> None:
    changes = json_changes(before, after)
    if changes:
        transcript().add(StateEvent(changes=changes, timestamp=now()))
