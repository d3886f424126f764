"""Parsing task docstrings in the Google and reST styles."""

from __future__ import annotations

import inspect
import re
from dataclasses import dataclass


@dataclass(slots=True, eq=False, repr=False)
class DocstringParam:
    arg_name: str
    description: str | None = None
    type_name: str | None = None

    def __repr__(self) -> str:
        return f"DocstringParam({self.arg_name!r}, {self.description!r}, {self.type_name!r})"


@dataclass(slots=True, eq=False)
class DocstringReturns:
    description: str | None = None
    type_name: str | None = None


class Docstring:
    __slots__ = ("short_description", "long_description", "params", "returns")

    def __init__(self) -> None:
        self.short_description: str | None = None
        self.long_description: str | None = None
        self.params: list[DocstringParam] = []
        self.returns: DocstringReturns | None = None

    @property
    def description(self) -> str | None:
        parts = [p for p in (self.short_description, self.long_description) if p]
        return "\n\n".join(parts) if parts else None


_GOOGLE_PARAMS = {"args", "arguments", "parameters", "params"}
_GOOGLE_RETURNS = {"returns", "return", "yields", "yield"}
_GOOGLE_SECTION = re.compile(r"^([A-Z][A-Za-z ]*):\s*$")
_GOOGLE_ITEM = re.compile(r"^(\*{0,2}\w+)\s*(?:\(([^)]*)\))?\s*:\s*(.*)$")
_REST_FIELD = re.compile(r"^:(\w+)(?:\s+([^:]*?))?:\s*(.*)$")


def _join(lines: list[str]) -> str | None:
    text = "\n".join(lines).strip()
    return text or None


def parse(text: str) -> Docstring | None:
    """A parsed docstring, or None for an empty one."""
    text = inspect.cleandoc(text)
    if not text.strip():
        return None
    lines = text.splitlines()
    doc = Docstring()
    body: list[str] = []
    i = 0
    while i < len(lines):
        line = lines[i]
        sec = _GOOGLE_SECTION.match(line)
        if sec or _REST_FIELD.match(line):
            break
        body.append(line)
        i += 1
    _set_descriptions(doc, body)
    rest = lines[i:]
    if rest and _REST_FIELD.match(rest[0]):
        _parse_rest(doc, rest)
    else:
        _parse_google(doc, rest)
    return doc


def _set_descriptions(doc: Docstring, body: list[str]) -> None:
    while body and not body[-1].strip():
        body.pop()
    if not body:
        return
    doc.short_description = body[0].strip() or None
    doc.long_description = _join(body[1:])


def _parse_google(doc: Docstring, lines: list[str]) -> None:
    section = None
    items: list[list[str]] = []

    def flush() -> None:
        if section in _GOOGLE_PARAMS:
            for item in items:
                m = _GOOGLE_ITEM.match(item[0].strip())
                if m:
                    desc = _join([m.group(3)] + [x.strip() for x in item[1:]])
                    doc.params.append(DocstringParam(m.group(1).lstrip("*"), desc,
                                                     (m.group(2) or "").strip() or None))
        elif section in _GOOGLE_RETURNS and items:
            text = " ".join(x.strip() for item in items for x in item).strip()
            m = re.match(r"^([\w\[\], .|]+):\s*(.*)$", text)
            if m and m.group(2):
                doc.returns = DocstringReturns(m.group(2), m.group(1).strip())
            else:
                doc.returns = DocstringReturns(text or None)

    for line in lines:
        sec = _GOOGLE_SECTION.match(line)
        if sec:
            flush()
            section, items = sec.group(1).strip().lower(), []
        elif not line.strip():
            continue
        elif line.startswith((" ", "\t")) and items and (
                section in _GOOGLE_RETURNS
                or len(line) - len(line.lstrip()) > _indent(items[-1][0])):
            items[-1].append(line)
        else:
            items.append([line])
    flush()


def _indent(line: str) -> int:
    return len(line) - len(line.lstrip())


def _parse_rest(doc: Docstring, lines: list[str]) -> None:
    fields: list[list[str]] = []
    for line in lines:
        if _REST_FIELD.match(line):
            fields.append([line])
        elif fields and line.strip():
            fields[-1].append(line)
    types: dict[str, str] = {}
    for field in fields:
        m = _REST_FIELD.match(field[0])
        assert m
        kind, arg, desc = m.group(1), (m.group(2) or "").strip(), _join(
            [m.group(3)] + [x.strip() for x in field[1:]])
        if kind in ("param", "parameter", "arg", "argument"):
            words = arg.split()
            name = words[-1] if words else ""
            type_name = " ".join(words[:-1]) or None
            doc.params.append(DocstringParam(name, desc, type_name))
        elif kind == "type":
            types[arg] = desc or ""
        elif kind in ("returns", "return"):
            doc.returns = DocstringReturns(desc, doc.returns.type_name if doc.returns else None)
        elif kind == "rtype":
            if doc.returns is None:
                doc.returns = DocstringReturns(None, desc)
            else:
                doc.returns.type_name = desc
    for p in doc.params:
        if p.type_name is None and p.arg_name in types:
            p.type_name = types[p.arg_name] or None
