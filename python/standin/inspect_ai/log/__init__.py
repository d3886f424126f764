"""Evaluation logs: records, transcript events, reading, writing and listing."""

from .._types import (
    ApprovalEvent, BaseEvent, ErrorEvent, EvalDataset, EvalError, EvalLog, EvalMetric,
    EvalMetricDefinition, EvalPlan, EvalPlanStep, EvalResults, EvalRevision, EvalSample,
    EvalSampleReductions, EvalSampleScore, EvalScore, EvalScorer, EvalSpec, EvalStats,
    InfoEvent, InputEvent, JsonChange, LoggerEvent, ModelCall, ModelEvent, SampleInitEvent,
    SampleLimitEvent, SandboxEvent, ScoreEvent, SpanBeginEvent, SpanEndEvent, StateEvent,
    StepEvent, StoreEvent, SubtaskEvent, ToolEvent, UnknownEvent,
)
from ._file import (
    EvalLogInfo, list_eval_logs, read_eval_log, read_eval_log_sample, write_eval_log,
)

__all__ = [
    "ApprovalEvent", "BaseEvent", "ErrorEvent", "EvalDataset", "EvalError", "EvalLog",
    "EvalLogInfo", "EvalMetric", "EvalMetricDefinition", "EvalPlan", "EvalPlanStep",
    "EvalResults", "EvalRevision", "EvalSample", "EvalSampleReductions", "EvalSampleScore",
    "EvalScore", "EvalScorer", "EvalSpec", "EvalStats", "InfoEvent", "InputEvent",
    "JsonChange", "LoggerEvent", "ModelCall", "ModelEvent", "SampleInitEvent",
    "SampleLimitEvent", "SandboxEvent", "ScoreEvent", "SpanBeginEvent", "SpanEndEvent",
    "StateEvent", "StepEvent", "StoreEvent", "SubtaskEvent", "ToolEvent", "UnknownEvent",
    "list_eval_logs", "read_eval_log", "read_eval_log_sample", "write_eval_log",
]
