"""The records of an evaluation log: content, messages, model output, tools,
scores, samples, transcript events and the log itself."""

from __future__ import annotations

from typing import Any

from ._record import F, Record, dct, located, lst, now, rec, to_datetime, to_tuple

# ---- content ------------------------------------------------------------------


class Content(Record):
    pass


class ContentText(Content):
    _fields = [F("type", default="text"), F("text", default=""), F("refusal")]


class ContentReasoning(Content):
    _fields = [F("type", default="reasoning"), F("reasoning", default=""), F("summary"),
               F("signature"), F("redacted", default=False)]


class ContentImage(Content):
    _fields = [F("type", default="image"), F("image", default=""), F("detail", default="auto")]


class ContentAudio(Content):
    _fields = [F("type", default="audio"), F("audio", default=""), F("format", default="mp3")]


class ContentVideo(Content):
    _fields = [F("type", default="video"), F("video", default=""), F("format", default="mp4")]


class ContentData(Content):
    _fields = [F("type", default="data"), F("data", default=dict)]


class ContentToolUse(Content):
    _fields = [F("type", default="tool_use"), F("tool_type", default=""), F("id", default=""),
               F("name", default=""), F("context"), F("arguments", default=""),
               F("result", default=""), F("error")]


class ContentDocument(Content):
    _fields = [F("type", default="document"), F("document", default=""),
               F("filename", default=""), F("mime_type", default="")]


class ContentUnknown(Content):
    """A content part of a type this reader does not know; kept as read."""
    _fields = [F("type"), F("data", default=dict)]

    @classmethod
    def from_dict(cls, data: dict) -> "ContentUnknown":
        return cls(type=data.get("type"), data=dict(data))

    def to_dict(self) -> dict:
        return dict(self.data)


CONTENT_TYPES: dict[str, type] = {
    "text": ContentText, "reasoning": ContentReasoning, "image": ContentImage,
    "audio": ContentAudio, "video": ContentVideo, "data": ContentData,
    "tool_use": ContentToolUse, "document": ContentDocument,
}


def to_content(v: Any) -> Any:
    if isinstance(v, Record) or not isinstance(v, dict):
        return v
    return CONTENT_TYPES.get(v.get("type"), ContentUnknown).from_dict(v)


def to_message_content(v: Any) -> Any:
    return [to_content(c) for c in v] if isinstance(v, list) else v


# ---- tools ----------------------------------------------------------------------


class ToolCallContent(Record):
    _fields = [F("title"), F("format", default="markdown"), F("content", default="")]


class ToolCallError(Record):
    _fields = [F("type", default="unknown"), F("message", default="")]


class ToolCall(Record):
    _fields = [F("id", default=""), F("function", default=""), F("arguments", default=dict),
               F("parse_error"), F("view", rec(ToolCallContent)), F("type", default="function")]


class ToolParam(Record):
    """The schema of one tool parameter."""
    _fields = [F("type"), F("format"), F("description"), F("default"), F("enum"),
               F("items"), F("properties"), F("additionalProperties"), F("anyOf"),
               F("required")]


# A schema nests schemas (items, properties, anyOf): their converters can only
# name the class once it exists.
ToolParam._spec = tuple(
    (n, k, (lambda v: ToolParam.from_dict(v) if isinstance(v, dict) else v) if n == "items"
     else dct(rec(ToolParam)) if n == "properties"
     else lst(rec(ToolParam)) if n == "anyOf" else c, d)
    for n, k, c, d in ToolParam._spec)


class ToolParams(Record):
    _fields = [F("type", default="object"), F("properties", dct(rec(ToolParam)), default=dict),
               F("required", default=list), F("additionalProperties", default=False)]


class ToolInfo(Record):
    _fields = [F("name", default=""), F("description", default=""),
               F("parameters", rec(ToolParams), default=ToolParams), F("options")]


class ToolFunction(Record):
    """A tool choice that names the one tool to call."""
    _fields = [F("name", default="")]


def to_tool_choice(v: Any) -> Any:
    return ToolFunction.from_dict(v) if isinstance(v, dict) else v


# ---- chat messages ----------------------------------------------------------------


class ChatMessageBase(Record):
    _fields = [F("id"), F("content", to_message_content, default=""), F("source"),
               F("metadata"), F("internal"), F("timestamp", to_datetime)]

    @property
    def text(self) -> str:
        if isinstance(self.content, str):
            return self.content
        return "\n".join(c.text for c in self.content if isinstance(c, ContentText))


class ChatMessageSystem(ChatMessageBase):
    _fields = [F("role", default="system")]


class ChatMessageUser(ChatMessageBase):
    _fields = [F("role", default="user"), F("tool_call_id")]


class ChatMessageAssistant(ChatMessageBase):
    _fields = [F("role", default="assistant"), F("tool_calls", lst(rec(ToolCall))), F("model")]


class ChatMessageTool(ChatMessageBase):
    _fields = [F("role", default="tool"), F("tool_call_id"), F("function"),
               F("error", rec(ToolCallError))]


MESSAGE_ROLES: dict[str, type] = {
    "system": ChatMessageSystem, "user": ChatMessageUser,
    "assistant": ChatMessageAssistant, "tool": ChatMessageTool,
}


def to_message(v: Any) -> Any:
    if isinstance(v, Record):
        return v
    role = v.get("role", "user")
    if not isinstance(role, str) or role not in MESSAGE_ROLES:
        raise ValueError(f"unknown message role {role!r}")
    return MESSAGE_ROLES[role].from_dict(v)


def to_input(v: Any) -> Any:
    return [to_message(m) for m in v] if isinstance(v, list) else v


# ---- model output -------------------------------------------------------------------


class ModelUsage(Record):
    _fields = [F("input_tokens", default=0), F("output_tokens", default=0),
               F("total_tokens", default=0), F("input_tokens_cache_write"),
               F("input_tokens_cache_read"), F("reasoning_tokens")]


class ChatCompletionChoice(Record):
    _fields = [F("message", rec(ChatMessageAssistant), default=ChatMessageAssistant),
               F("stop_reason", default="unknown"), F("logprobs")]


class ModelOutput(Record):
    _fields = [F("model", default=""), F("choices", lst(rec(ChatCompletionChoice)), default=list),
               F("usage", rec(ModelUsage)), F("time"), F("metadata"), F("error")]

    @property
    def message(self) -> ChatMessageAssistant:
        return self.choices[0].message

    @property
    def completion(self) -> str:
        return self.choices[0].message.text if self.choices else ""

    @property
    def stop_reason(self) -> str:
        return self.choices[0].stop_reason if self.choices else "unknown"

    @staticmethod
    def from_content(model: str, content: str, stop_reason: str = "stop") -> "ModelOutput":
        return ModelOutput(model=model, choices=[ChatCompletionChoice(
            message=ChatMessageAssistant(content=content, model=model, source="generate"),
            stop_reason=stop_reason)])

    @staticmethod
    def for_tool_call(model: str, tool_name: str, tool_arguments: dict,
                      tool_call_id: str | None = None, content: str = "") -> "ModelOutput":
        from ._ids import short_uuid
        call = ToolCall(id=tool_call_id or f"for_tool_call_{short_uuid()}",
                        function=tool_name, arguments=dict(tool_arguments), type="function")
        return ModelOutput(model=model, choices=[ChatCompletionChoice(
            message=ChatMessageAssistant(content=content, model=model, source="generate",
                                         tool_calls=[call]),
            stop_reason="tool_calls")])


# ---- scores, errors, samples ----------------------------------------------------------


class Score(Record):
    _fields = [F("value"), F("answer"), F("explanation"), F("metadata")]

    def as_str(self) -> str:
        return str(self.value)


class EvalError(Record):
    _fields = [F("message", default=""), F("traceback", default=""),
               F("traceback_ansi", default="")]


class Sample(Record):
    """One dataset sample."""
    _fields = [F("input", to_input, default=""), F("choices"), F("target", default=""),
               F("id"), F("metadata"), F("sandbox"), F("files"), F("setup")]

    def __init__(self, input: Any = "", choices: Any = None, target: Any = "",
                 id: Any = None, metadata: Any = None, sandbox: Any = None,
                 files: Any = None, setup: Any = None) -> None:
        super().__init__(input=input, choices=choices, target=target, id=id,
                         metadata=metadata, sandbox=sandbox, files=files, setup=setup)


class EvalSampleScore(Score):
    _fields = [F("sample_id")]


class EvalSampleReductions(Record):
    _fields = [F("scorer", default=""), F("reducer"),
               F("samples", lst(rec(EvalSampleScore)), default=list)]


# ---- transcript events -----------------------------------------------------------------


class JsonChange(Record):
    _fields = [F("op", default="add"), F("path", default=""), F("from_", key="from"),
               F("value"), F("replaced")]


class ModelCall(Record):
    _fields = [F("request", default=dict), F("response", default=dict), F("time")]


class BaseEvent(Record):
    _fields = [F("uuid"), F("span_id"), F("timestamp", to_datetime, default=now),
               F("working_start", default=0.0), F("metadata"), F("pending")]


class SampleInitEvent(BaseEvent):
    _fields = [F("event", default="sample_init"), F("sample", rec(Sample), default=Sample),
               F("state", default=dict)]


class SampleLimitEvent(BaseEvent):
    _fields = [F("event", default="sample_limit"), F("type", default="custom"),
               F("message", default=""), F("limit")]


class SandboxEvent(BaseEvent):
    _fields = [F("event", default="sandbox"), F("action", default="exec"), F("cmd"),
               F("options"), F("file"), F("input"), F("result"), F("output"),
               F("completed", to_datetime)]


class StateEvent(BaseEvent):
    _fields = [F("event", default="state"), F("changes", lst(rec(JsonChange)), default=list)]


class StoreEvent(BaseEvent):
    _fields = [F("event", default="store"), F("changes", lst(rec(JsonChange)), default=list)]


class ModelEvent(BaseEvent):
    _fields = [F("event", default="model"), F("model", default=""), F("role"),
               F("input", lst(to_message), default=list),
               F("tools", lst(rec(ToolInfo)), default=list),
               F("tool_choice", to_tool_choice, default="none"), F("config", default=dict),
               F("output", rec(ModelOutput), default=ModelOutput), F("retries"), F("error"),
               F("cache"), F("call", rec(ModelCall)), F("completed", to_datetime),
               F("working_time")]


def to_tool_result(v: Any) -> Any:
    if isinstance(v, dict) and "type" in v:
        return to_content(v)
    if isinstance(v, list):
        return [to_content(x) if isinstance(x, dict) else x for x in v]
    return v


class ToolEvent(BaseEvent):
    _fields = [F("event", default="tool"), F("type", default="function"), F("id", default=""),
               F("function", default=""), F("arguments", default=dict),
               F("view", rec(ToolCallContent)), F("result", to_tool_result, default=""),
               F("truncated", to_tuple), F("error", rec(ToolCallError)),
               F("completed", to_datetime), F("working_time"), F("agent"), F("failed"),
               F("message_id")]


class ApprovalEvent(BaseEvent):
    _fields = [F("event", default="approval"), F("message", default=""),
               F("call", rec(ToolCall)), F("view", rec(ToolCallContent)),
               F("approver", default=""), F("decision", default="approve"),
               F("modified", rec(ToolCall)), F("explanation")]


class InputEvent(BaseEvent):
    _fields = [F("event", default="input"), F("input", default=""),
               F("input_ansi", default="")]


class ScoreEvent(BaseEvent):
    _fields = [F("event", default="score"), F("score", rec(Score), default=Score),
               F("target"), F("intermediate", default=False)]


class ErrorEvent(BaseEvent):
    _fields = [F("event", default="error"), F("error", rec(EvalError), default=EvalError)]


class LoggerEvent(BaseEvent):
    _fields = [F("event", default="logger"), F("message", default=dict)]


class InfoEvent(BaseEvent):
    _fields = [F("event", default="info"), F("source"), F("data")]


class SpanBeginEvent(BaseEvent):
    _fields = [F("event", default="span_begin"), F("id", default=""), F("parent_id"),
               F("type"), F("name", default="")]


class SpanEndEvent(BaseEvent):
    _fields = [F("event", default="span_end"), F("id", default="")]


class StepEvent(BaseEvent):
    _fields = [F("event", default="step"), F("action", default="begin"), F("type"),
               F("name", default="")]


class SubtaskEvent(BaseEvent):
    _fields = [F("event", default="subtask"), F("name", default=""), F("type"),
               F("input", default=dict), F("result"), F("events", default=list),
               F("completed", to_datetime), F("working_time")]


class UnknownEvent(BaseEvent):
    """An event of a kind this reader does not know; kept as read."""
    _fields = [F("event"), F("data", default=dict)]

    @classmethod
    def from_dict(cls, data: dict) -> "UnknownEvent":
        obj = super().from_dict(data)
        object.__setattr__(obj, "data", dict(data))
        return obj

    def to_dict(self) -> dict:
        return dict(self.data)


EVENT_KINDS: dict[str, type] = {
    "sample_init": SampleInitEvent, "sample_limit": SampleLimitEvent,
    "sandbox": SandboxEvent, "state": StateEvent, "store": StoreEvent,
    "model": ModelEvent, "tool": ToolEvent, "approval": ApprovalEvent,
    "input": InputEvent, "score": ScoreEvent, "error": ErrorEvent,
    "logger": LoggerEvent, "info": InfoEvent, "span_begin": SpanBeginEvent,
    "span_end": SpanEndEvent, "step": StepEvent, "subtask": SubtaskEvent,
}


def to_event(v: Any) -> Any:
    if isinstance(v, Record):
        return v
    return EVENT_KINDS.get(v.get("event"), UnknownEvent).from_dict(v)


# A subtask holds the events of its own transcript.
SubtaskEvent._spec = tuple(
    (n, k, lst(to_event) if n == "events" else c, d) for n, k, c, d in SubtaskEvent._spec)


class EvalSample(Record):
    _fields = [F("id", default=0), F("epoch", default=1), F("input", to_input, default=""),
               F("choices"), F("target", default=""), F("sandbox"), F("files"), F("setup"),
               F("messages", lst(to_message), default=list),
               F("output", rec(ModelOutput), default=ModelOutput),
               F("scores", dct(rec(Score))), F("metadata", default=dict),
               F("store", default=dict), F("events", lst(to_event), default=list),
               F("model_usage", dct(rec(ModelUsage)), default=dict), F("total_time"),
               F("working_time"), F("uuid"), F("error", rec(EvalError)), F("error_retries"),
               F("attachments", default=dict), F("limit")]

    @classmethod
    def from_dict(cls, data: dict) -> "EvalSample":
        transcript = data.get("transcript")
        if transcript is not None and "events" not in data:
            # Older logs kept the events and their attachments under "transcript".
            data = dict(data)
            del data["transcript"]
            data["events"] = transcript.get("events") or []
            data["attachments"] = {**(transcript.get("content") or {}),
                                   **(data.get("attachments") or {})}
        try:
            pools = data.get("events_data")
            if isinstance(pools, dict) and data.get("events"):
                data = {**data, "events": _events_from_pools(data["events"], pools)}
            return super().from_dict(data)
        except Exception as e:
            raise located(e, f" (sample id {data.get('id')!r}, epoch {data.get('epoch')!r})")


def _events_from_pools(events: list, pools: dict) -> list:
    """The events with the model inputs and call request messages that current logs store
    once per sample (`events_data`) put back in place: a model event's `input` from its
    `input_refs` into `messages`, its call's `request[call_key or "messages"]` from
    `call_refs` into `calls`. A ref is a [start, end) range cut as a slice is; the events
    share the pool's messages."""
    messages = [to_message(m) for m in pools.get("messages") or []]
    calls = pools.get("calls") or []
    out = []
    for e in events:
        if isinstance(e, dict) and e.get("event") == "model":
            e = dict(e)
            refs = e.pop("input_refs", None)
            if refs is not None:
                e["input"] = _from_refs(messages, refs)
            call = e.get("call")
            if isinstance(call, dict) and call.get("call_refs") is not None:
                call = dict(call)
                key = call.pop("call_key", None) or "messages"
                call["request"] = {**(call.get("request") or {}),
                                   key: _from_refs(calls, call.pop("call_refs"))}
                e["call"] = call
        elif isinstance(e, dict) and e.get("event") == "subtask" and e.get("events"):
            e = {**e, "events": _events_from_pools(e["events"], pools)}
        out.append(e)
    return out


def _from_refs(pool: list, refs: list) -> list:
    return [item for start, end in refs for item in pool[start:end]]


# ---- the log -----------------------------------------------------------------------


class EvalMetricDefinition(Record):
    _fields = [F("name", default=""), F("options")]


def _is_definition(v: Any) -> bool:
    return isinstance(v, dict) and isinstance(v.get("name"), str) and set(v) <= {"name", "options"}


def _definitions(v: Any) -> Any:
    return [EvalMetricDefinition.from_dict(d) if isinstance(d, dict) else d for d in v]


def to_metrics(v: Any) -> Any:
    """Metric definitions: a list of definitions and groups, or one map of groups."""
    if isinstance(v, list):
        return [EvalMetricDefinition.from_dict(x) if _is_definition(x)
                else {k: _definitions(d) for k, d in x.items()} if isinstance(x, dict) else x
                for x in v]
    if isinstance(v, dict):
        return {k: _definitions(d) if isinstance(d, list) else d for k, d in v.items()}
    return v


class EvalScorer(Record):
    _fields = [F("name", default=""), F("options"), F("metrics", to_metrics), F("metadata")]


class EvalDataset(Record):
    _fields = [F("name"), F("location"), F("samples"), F("sample_ids"), F("shuffled")]


class EvalRevision(Record):
    _fields = [F("type", default="git"), F("origin", default=""), F("commit", default="")]


class EvalSpec(Record):
    _fields = [F("eval_set_id"), F("eval_id", default=""), F("run_id", default=""),
               F("created", default=""), F("task", default=""), F("task_id", default=""),
               F("task_version", default=0), F("task_file"), F("task_display_name"),
               F("task_registry_name"), F("task_attribs", default=dict),
               F("task_args", default=dict), F("task_args_passed", default=dict),
               F("solver"), F("solver_args"), F("tags"),
               F("dataset", rec(EvalDataset), default=EvalDataset), F("sandbox"),
               F("model", default=""), F("model_generate_config", default=dict),
               F("model_base_url"), F("model_args", default=dict), F("model_roles"),
               F("config", default=dict), F("revision", rec(EvalRevision)),
               F("packages", default=dict), F("metadata"),
               F("scorers", lst(rec(EvalScorer))), F("metrics", to_metrics)]


class EvalPlanStep(Record):
    _fields = [F("solver", default=""), F("params", default=dict)]


class EvalPlan(Record):
    _fields = [F("name", default="plan"), F("steps", lst(rec(EvalPlanStep)), default=list),
               F("finish", rec(EvalPlanStep)), F("config", default=dict)]


class EvalMetric(Record):
    _fields = [F("name", default=""), F("value", default=0.0), F("params", default=dict),
               F("metadata")]


class EvalScore(Record):
    _fields = [F("name", default=""), F("scorer", default=""), F("reducer"),
               F("scored_samples"), F("unscored_samples"), F("params", default=dict),
               F("metrics", dct(rec(EvalMetric)), default=dict), F("metadata")]


class EvalResults(Record):
    _fields = [F("total_samples", default=0), F("completed_samples", default=0),
               F("scores", lst(rec(EvalScore)), default=list), F("metadata")]


class EvalStats(Record):
    _fields = [F("started_at", default=""), F("completed_at", default=""),
               F("model_usage", dct(rec(ModelUsage)), default=dict)]


class EvalLog(Record):
    _fields = [F("version", default=2), F("status", default="started"),
               F("eval", rec(EvalSpec), default=EvalSpec),
               F("plan", rec(EvalPlan), default=EvalPlan),
               F("results", rec(EvalResults)), F("stats", rec(EvalStats), default=EvalStats),
               F("error", rec(EvalError)), F("invalidated"), F("log_updates"),
               F("config_updates"), F("tags"), F("metadata"),
               F("samples", lst(rec(EvalSample))),
               F("reductions", lst(rec(EvalSampleReductions))), F("location", default="")]

    @classmethod
    def from_dict(cls, data: dict) -> "EvalLog":
        results = data.get("results")
        if isinstance(results, dict) and "sample_reductions" in results:
            # Older logs kept the reductions inside the results.
            data = dict(data)
            results = dict(results)
            reductions = results.pop("sample_reductions")
            data["results"] = results
            data.setdefault("reductions", reductions)
        return super().from_dict(data)

    def to_dict(self) -> dict:
        out = super().to_dict()
        out.pop("location", None)  # never stored: it is where the log was read from
        return out
