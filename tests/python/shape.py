"""What vesk reads from the companion's log objects, as a checker.

vesk reads every record attribute by attribute: a missing attribute, a None
in a required field, a value of the wrong type or a word outside a closed
vocabulary fails the whole log.  `check(obj, "EvalLog")` walks an object the
same way and raises AssertionError naming the path of the first fault.
"""

from __future__ import annotations

from datetime import datetime
from typing import Any

WORDS = {
    "status": {"started", "success", "cancelled", "error"},
    "role": {"system", "user", "assistant", "tool"},
    "content": {"text", "reasoning", "image", "audio", "video", "data", "tool_use", "document"},
    "stop": {"stop", "max_tokens", "model_length", "tool_calls", "content_filter", "unknown"},
    "event": {"sample_init", "sample_limit", "sandbox", "state", "store", "model", "tool",
              "approval", "input", "score", "error", "logger", "info", "span_begin",
              "span_end", "step", "subtask"},
    "tool_choice": {"auto", "any", "none"},
    "cache": {"read", "write"},
    "sandbox": {"exec", "read_file", "write_file"},
    "op": {"remove", "add", "replace", "move", "test", "copy"},
}

# record: [(attribute, type)], a type ending in "?" is optional
RECORDS: dict[str, list[tuple[str, str]]] = {
    "EvalLog": [("version", "u16"), ("status", "word:status"), ("eval", "EvalSpec"),
                ("plan", "EvalPlan"), ("results", "EvalResults?"), ("stats", "EvalStats"),
                ("error", "EvalError?"), ("samples", "list:EvalSample?"),
                ("reductions", "list:EvalSampleReductions?"), ("location", "str")],
    "EvalSpec": [("eval_set_id", "str?"), ("eval_id", "str"), ("run_id", "str"),
                 ("created", "ts"), ("task", "str"), ("task_id", "str"),
                 ("task_version", "TaskVersion"), ("task_file", "str?"),
                 ("task_display_name", "str?"), ("task_registry_name", "str?"),
                 ("task_attribs", "map:any"), ("task_args", "map:any"),
                 ("task_args_passed", "map:any"), ("solver", "str?"),
                 ("solver_args", "map:any?"), ("tags", "list:str?"), ("dataset", "EvalDataset"),
                 ("model", "str"), ("model_base_url", "str?"), ("model_args", "map:any"),
                 ("revision", "EvalRevision?"), ("packages", "map:str"), ("metadata", "map:any?"),
                 ("scorers", "list:EvalScorer?"), ("metrics", "Metrics?")],
    "EvalDataset": [("name", "str?"), ("location", "str?"), ("samples", "u64?"),
                    ("sample_ids", "list:SampleId?"), ("shuffled", "bool?")],
    "EvalRevision": [("origin", "str"), ("commit", "str")],
    "EvalScorer": [("name", "str"), ("options", "map:any?"), ("metrics", "Metrics?"),
                   ("metadata", "map:any?")],
    "EvalMetricDefinition": [("name", "str"), ("options", "map:any?")],
    "EvalPlan": [("name", "str"), ("steps", "list:EvalPlanStep"), ("finish", "EvalPlanStep?")],
    "EvalPlanStep": [("solver", "str"), ("params", "map:any")],
    "EvalStats": [("started_at", "ts"), ("completed_at", "ts"),
                  ("model_usage", "map:ModelUsage")],
    "EvalResults": [("total_samples", "u64"), ("completed_samples", "u64"),
                    ("scores", "list:EvalScore"), ("metadata", "map:any?")],
    "EvalScore": [("name", "str"), ("scorer", "str"), ("reducer", "str?"),
                  ("scored_samples", "u64?"), ("unscored_samples", "u64?"),
                  ("params", "map:any"), ("metrics", "map:EvalMetric"), ("metadata", "map:any?")],
    "EvalMetric": [("name", "str"), ("value", "number"), ("params", "map:any"),
                   ("metadata", "map:any?")],
    "EvalError": [("message", "str"), ("traceback", "str")],
    "EvalSample": [("id", "SampleId"), ("epoch", "int"), ("input", "SampleInput"),
                   ("target", "Target"), ("files", "list:str?"), ("setup", "str?"),
                   ("messages", "list:ChatMessage"), ("output", "ModelOutput"),
                   ("scores", "map:Score?"), ("metadata", "map:any"), ("events", "list:Event"),
                   ("attachments", "map:str")],
    "EvalSampleReductions": [("scorer", "str"), ("reducer", "str?"),
                             ("samples", "list:EvalSampleScore")],
    "EvalSampleScore": [("sample_id", "SampleId?")],
    "Score": [("value", "Value"), ("answer", "str?"), ("explanation", "str?"),
              ("metadata", "map:any?")],
    "ModelOutput": [("model", "str"), ("choices", "list:ChatCompletionChoice"),
                    ("completion", "str"), ("usage", "ModelUsage?"), ("time", "float?"),
                    ("metadata", "map:any?"), ("error", "str?")],
    "ChatCompletionChoice": [("message", "ChatMessageAssistant"), ("stop_reason", "word:stop")],
    "ModelUsage": [("input_tokens", "u64"), ("output_tokens", "u64"), ("total_tokens", "u64"),
                   ("input_tokens_cache_write", "u64?"), ("input_tokens_cache_read", "u64?"),
                   ("reasoning_tokens", "u64?")],
    "ChatMessageBase": [("id", "str?"), ("content", "MessageContent"), ("source", "str?"),
                        ("metadata", "map:any?")],
    "ChatMessageAssistant": [("id", "str?"), ("content", "MessageContent"), ("source", "str?"),
                             ("metadata", "map:any?"), ("tool_calls", "list:ToolCall?"),
                             ("model", "str?")],
    "ToolCall": [("id", "str"), ("function", "str"), ("arguments", "map:any"),
                 ("parse_error", "str?"), ("view", "ToolCallContent?"), ("type", "str")],
    "ToolCallContent": [("title", "str?"), ("format", "str"), ("content", "str")],
    "ToolCallError": [("type", "str"), ("message", "str")],
    "ToolInfo": [("name", "str"), ("description", "str"), ("parameters", "ToolParams"),
                 ("options", "map:any?")],
    "ToolParams": [("properties", "map:JSONSchema"), ("required", "list:str"),
                   ("additionalProperties", "bool")],
    "JSONSchema": [("type", "str?"), ("format", "str?"), ("description", "str?"),
                   ("default", "any"), ("enum", "list:any?"), ("required", "list:str?")],
    "Sample": [("input", "SampleInput"), ("choices", "list:str?"), ("target", "Target"),
               ("id", "SampleId?"), ("metadata", "map:any?")],
    "BaseEvent": [("event", "word:event"), ("uuid", "str?"), ("span_id", "str?"),
                  ("timestamp", "ts"), ("working_start", "float"), ("metadata", "map:any?"),
                  ("pending", "bool?")],
    "ModelCall": [("request", "map:json"), ("response", "map:any"), ("time", "float?")],
    "JsonChange": [("op", "word:op"), ("path", "str"), ("from_", "str?"), ("value", "json"),
                   ("replaced", "json")],
}

CONTENT: dict[str, list[tuple[str, str]]] = {
    "text": [("text", "str"), ("refusal", "bool?")],
    "reasoning": [("reasoning", "str"), ("summary", "str?"), ("signature", "str?"),
                  ("redacted", "bool")],
    "image": [("image", "str"), ("detail", "str")],
    "audio": [("audio", "str"), ("format", "str")],
    "video": [("video", "str"), ("format", "str")],
    "data": [("data", "map:json")],
    "tool_use": [("tool_type", "str"), ("id", "str"), ("name", "str"), ("context", "str?"),
                 ("arguments", "str"), ("result", "str"), ("error", "str?")],
    "document": [("document", "str"), ("filename", "str"), ("mime_type", "str")],
}

EVENTS: dict[str, list[tuple[str, str]]] = {
    "sample_init": [("sample", "Sample"), ("state", "json")],
    "sandbox": [("action", "word:sandbox"), ("cmd", "str?"), ("options", "map:json?"),
                ("file", "str?"), ("input", "str?"), ("result", "u16?"), ("output", "str?")],
    "state": [("changes", "list:JsonChange")],
    "store": [("changes", "list:JsonChange")],
    "model": [("model", "str"), ("role", "str?"), ("input", "list:ChatMessage"),
              ("tools", "list:ToolInfo"), ("tool_choice", "word:tool_choice"),
              ("output", "ModelOutput"), ("retries", "u64?"), ("error", "str?"),
              ("cache", "word:cache?"), ("call", "ModelCall?"), ("completed", "ts?"),
              ("working_time", "float?")],
    "tool": [("type", "str"), ("id", "str"), ("function", "str"), ("arguments", "map:json"),
             ("view", "ToolCallContent?"), ("result", "ToolResult"), ("truncated", "pair?"),
             ("error", "ToolCallError?"), ("completed", "ts?"), ("working_time", "float?"),
             ("agent", "str?"), ("failed", "bool?"), ("message_id", "str?")],
    "score": [("score", "Score"), ("target", "Target?"), ("intermediate", "bool")],
    "error": [("error", "EvalError")],
    "span_begin": [("id", "str"), ("parent_id", "str?"), ("type", "str?"), ("name", "str")],
}

I32 = (-2**31, 2**31 - 1)


def _fail(path: str, msg: str) -> None:
    raise AssertionError(f"{path}: {msg}")


def _is_int(v: Any) -> bool:
    return isinstance(v, int) and not isinstance(v, bool)


def _json(v: Any, path: str) -> None:
    if v is None or isinstance(v, (bool, str, int, float)):
        return
    if isinstance(v, dict):
        for k, x in v.items():
            if not isinstance(k, str):
                _fail(path, f"non-text key {k!r}")
            _json(x, f"{path}.{k}")
        return
    if isinstance(v, (list, tuple)):
        for i, x in enumerate(v):
            _json(x, f"{path}[{i}]")
        return
    _fail(path, f"not a JSON value: {type(v).__name__}")


def _fields(obj: Any, fields: list[tuple[str, str]], path: str) -> None:
    for attr, typ in fields:
        if not hasattr(obj, attr):
            _fail(path, f"missing attribute {attr}")
        check(getattr(obj, attr), typ, f"{path}.{attr}")


def check(v: Any, typ: str, path: str = "") -> None:
    path = path or typ
    if typ.endswith("?"):
        if v is None:
            return
        typ = typ[:-1]
    elif v is None and typ not in ("json", "any"):
        _fail(path, f"None in required {typ}")
    if typ.startswith("list:"):
        if isinstance(v, (str, dict)) or not hasattr(v, "__len__"):
            _fail(path, f"not a list: {type(v).__name__}")
        for i, x in enumerate(v):
            check(x, typ[5:], f"{path}[{i}]")
    elif typ.startswith("map:"):
        if not isinstance(v, dict):
            _fail(path, f"not a dict: {type(v).__name__}")
        for k, x in v.items():
            if not isinstance(k, str):
                _fail(path, f"non-text key {k!r}")
            check(x, typ[4:], f"{path}.{k}")
    elif typ.startswith("word:"):
        if v not in WORDS[typ[5:]]:
            _fail(path, f"unknown word {v!r}")
    elif typ == "str":
        if not isinstance(v, str):
            _fail(path, f"not text: {v!r}")
    elif typ in ("int", "u16", "u64"):
        if not _is_int(v) or (typ != "int" and v < 0) or (typ == "u16" and v > 65535):
            _fail(path, f"not a {typ}: {v!r}")
    elif typ in ("float", "number"):
        if not isinstance(v, (int, float)) or isinstance(v, bool):
            _fail(path, f"not a number: {v!r}")
    elif typ == "bool":
        if not isinstance(v, bool):
            _fail(path, f"not a bool: {v!r}")
    elif typ == "any":
        pass
    elif typ == "json":
        _json(v, path)
    elif typ == "ts":
        if isinstance(v, datetime):
            if v.tzinfo is None:
                _fail(path, "naive datetime")
        elif isinstance(v, str):
            try:
                parsed = datetime.fromisoformat(v.replace("Z", "+00:00"))
            except ValueError:
                _fail(path, f"not a timestamp: {v!r}")
            if "T" not in v and " " not in v or parsed.tzinfo is None:
                _fail(path, f"timestamp without time or offset: {v!r}")
        elif not isinstance(v, (int, float)):
            _fail(path, f"not a timestamp: {v!r}")
    elif typ == "pair":
        if not (isinstance(v, tuple) and len(v) == 2 and all(_is_int(x) for x in v)):
            _fail(path, f"not a pair of integers: {v!r}")
    elif typ == "SampleId":
        if not ((_is_int(v) and I32[0] <= v <= I32[1]) or isinstance(v, str)):
            _fail(path, f"not a sample ID: {v!r}")
    elif typ == "TaskVersion":
        if not (isinstance(v, str) or (_is_int(v) and 0 <= v < 2**32)):
            _fail(path, f"not a task version: {v!r}")
    elif typ == "SampleInput":
        if not isinstance(v, str):
            check(v, "list:ChatMessage", path)
    elif typ == "Target":
        if not isinstance(v, str):
            check(v, "list:str", path)
    elif typ == "MessageContent":
        if not isinstance(v, str):
            check(v, "list:Content", path)
    elif typ == "Content":
        kind = getattr(v, "type")
        if kind not in CONTENT:
            _fail(path, f"unknown content type {kind!r}")
        _fields(v, CONTENT[kind], path)
    elif typ == "ChatMessage":
        role = getattr(v, "role")
        if role not in WORDS["role"]:
            _fail(path, f"unknown role {role!r}")
        check(v, "ChatMessageAssistant" if role == "assistant" else "ChatMessageBase", path)
        if role == "user":
            check(getattr(v, "tool_call_id"), "list:str?", f"{path}.tool_call_id")
        if role == "tool":
            _fields(v, [("tool_call_id", "str?"), ("function", "str?"),
                        ("error", "ToolCallError?")], path)
    elif typ == "Event":
        check(v, "BaseEvent", path)
        _fields(v, EVENTS.get(v.event, []), f"{path}<{v.event}>")
    elif typ == "Value":
        scalar = (str, int, float, bool)
        if isinstance(v, scalar):
            return
        if isinstance(v, (list, tuple)) and all(isinstance(x, scalar) for x in v):
            return
        if isinstance(v, dict) and all(isinstance(k, str) and isinstance(x, scalar)
                                       for k, x in v.items()):
            return
        _fail(path, f"not a score value: {v!r}")
    elif typ == "Metrics":
        if isinstance(v, dict):
            check(v, "map:list:EvalMetricDefinition", path)
        else:
            for i, item in enumerate(v):
                check(item, "map:list:EvalMetricDefinition" if isinstance(item, dict)
                      else "EvalMetricDefinition", f"{path}[{i}]")
    elif typ == "ToolResult":
        if isinstance(v, (str, int, float)):
            return
        items = v if isinstance(v, list) else [v]
        for i, item in enumerate(items):
            if getattr(item, "type", None) not in ("text", "image", "audio", "video"):
                _fail(f"{path}[{i}]", f"not a tool result: {item!r}")
            check(item, "Content", f"{path}[{i}]")
    elif typ in RECORDS:
        _fields(v, RECORDS[typ], path)
    else:
        raise KeyError(typ)
