"""Tools that a model may call: the `@tool` decorator and tool descriptions."""

from __future__ import annotations

import inspect
import re
import typing
from typing import Any, Callable

from .._types import (
    ContentText, ToolCall, ToolCallContent, ToolCallError, ToolFunction, ToolInfo, ToolParam,
    ToolParams,
)
from .._util.registry import factory_decorator, registered_name

Tool = Callable[..., Any]

_JSON_TYPES = {str: "string", int: "integer", float: "number", bool: "boolean",
               list: "array", dict: "object", type(None): "null"}


def tool(func: Callable[..., Any] | None = None, *, name: str | None = None,
         **attribs: Any) -> Any:
    """Mark a factory of a tool: calling the factory gives the tool's (async)
    function, whose docstring and signature describe the tool to the model."""
    return factory_decorator("tool", func, name, mark_factory=True)


def tool_name(t: Tool) -> str:
    return registered_name(t, "tool")


def _schema(annotation: Any) -> ToolParam:
    origin = typing.get_origin(annotation)
    if origin in (typing.Union, getattr(__import__("types"), "UnionType", None)):
        options = [a for a in typing.get_args(annotation) if a is not type(None)]
        if len(options) == 1:
            return _schema(options[0])
        return ToolParam(anyOf=[_schema(a) for a in options])
    if origin in (list, tuple, set):
        args = typing.get_args(annotation)
        return ToolParam(type="array", items=_schema(args[0]) if args else None)
    if origin is dict:
        return ToolParam(type="object")
    if origin is typing.Literal:
        values = list(typing.get_args(annotation))
        return ToolParam(type=_JSON_TYPES.get(type(values[0]), "string"), enum=values)
    return ToolParam(type=_JSON_TYPES.get(annotation, "string"))


def _arg_docs(doc: str) -> dict[str, str]:
    out: dict[str, str] = {}
    in_args = False
    current = None
    for line in doc.splitlines():
        stripped = line.strip()
        if re.match(r"^(Args|Arguments|Parameters):\s*$", stripped):
            in_args = True
            continue
        if in_args:
            if re.match(r"^[A-Z][A-Za-z ]*:\s*$", stripped):
                break
            m = re.match(r"^(\w+)\s*(?:\([^)]*\))?\s*:\s*(.*)$", stripped)
            if m:
                current = m.group(1)
                out[current] = m.group(2)
            elif current and stripped:
                out[current] += " " + stripped
    return out


def tool_info(t: Tool) -> ToolInfo:
    """The description of a tool that is given to the model."""
    doc = inspect.getdoc(t) or ""
    description = doc.split("\n\n", 1)[0].strip() if doc else ""
    if re.match(r"^(Args|Arguments|Parameters|Returns):", description):
        description = ""
    arg_docs = _arg_docs(doc)
    try:
        hints = typing.get_type_hints(t)
    except Exception:
        hints = {}
    params = ToolParams()
    for pname, p in inspect.signature(t).parameters.items():
        if p.kind in (p.VAR_POSITIONAL, p.VAR_KEYWORD):
            continue
        schema = _schema(hints.get(pname, str))
        schema.description = arg_docs.get(pname)
        if p.default is not p.empty:
            schema.default = p.default
        else:
            params.required.append(pname)
        params.properties[pname] = schema
    return ToolInfo(name=tool_name(t), description=description, parameters=params)


__all__ = ["ContentText", "Tool", "ToolCall", "ToolCallContent", "ToolCallError",
           "ToolFunction", "ToolInfo", "ToolParam", "ToolParams", "tool", "tool_info"]
