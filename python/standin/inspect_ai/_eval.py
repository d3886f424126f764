"""Running evaluations: every task with every model, each sample through the
solvers and scorers, with its transcript; one log written per task and model."""

from __future__ import annotations

import asyncio
import os
import traceback
from concurrent.futures import ThreadPoolExecutor
from datetime import datetime
from typing import Any

from . import __version__
from ._ids import short_uuid
from ._record import now
from ._task import Task, resolve_tasks
from ._transcript import Transcript, recording, record_state_change, transcript
from ._types import (
    ChatMessageTool, ChatMessageUser, ErrorEvent, EvalDataset, EvalError, EvalLog,
    EvalMetric, EvalMetricDefinition, EvalPlan, EvalPlanStep, EvalResults, EvalSample,
    EvalSampleReductions, EvalSampleScore, EvalScore, EvalScorer, EvalSpec, EvalStats,
    ModelUsage, Sample, SampleInitEvent, Score, ScoreEvent, ToolCallError, ToolEvent,
    to_message,
)
from ._record import Record
from .log._file import write_eval_log
from .model import GenerateConfig, Model, get_model
from .scorer import Target, metric_name, scorer_metrics, scorer_name, value_to_float
from .solver import TaskState, solver_name, solver_params
from .tool import tool_name


def eval(tasks: Any, model: Any = None, model_args: dict | None = None,
         task_args: dict | None = None, sandbox: Any = None, tags: list[str] | None = None,
         log_dir: str | None = None, log_format: str | None = None,
         limit: int | tuple[int, int] | None = None, sample_id: Any = None,
         epochs: int | None = None, max_tasks: int | None = None,
         max_samples: int | None = None, score: bool = True, metadata: dict | None = None,
         **kwargs: Any) -> list[EvalLog]:
    """Evaluate tasks with models; returns one log per task and model, each
    written to the log directory."""
    task_list = _resolve(tasks, task_args or {})
    models = model if isinstance(model, (list, tuple)) else [model]
    pairs: list[tuple[Task, Model]] = []
    for t in task_list:
        for m in models:
            chosen = m if m is not None else (t.model or os.environ.get("INSPECT_EVAL_MODEL"))
            pairs.append((t, get_model(chosen, **(model_args or {}))))
    run = _Run(log_dir=log_dir or os.environ.get("INSPECT_LOG_DIR") or "./logs",
               log_format=log_format or os.environ.get("INSPECT_LOG_FORMAT") or "eval",
               limit=limit, sample_id=sample_id, epochs=epochs, sandbox=sandbox,
               tags=tags, score=score, metadata=metadata, model_args=model_args or {})
    workers = max(1, max_tasks or 1)
    if workers == 1 or len(pairs) <= 1:
        return [run.task(t, m) for t, m in pairs]
    with ThreadPoolExecutor(max_workers=workers) as pool:
        return list(pool.map(lambda p: run.task(*p), pairs))


def _resolve(tasks: Any, task_args: dict) -> list[Task]:
    items = tasks if isinstance(tasks, (list, tuple)) else [tasks]
    out: list[Task] = []
    for item in items:
        if isinstance(item, Task):
            out.append(item)
        elif isinstance(item, str):
            out.extend(resolve_tasks(item, task_args))
        elif callable(item):
            out.append(item(**task_args))
        else:
            raise TypeError(f"not a task: {item!r}")
    return out


def _jsonable(value: Any) -> Any:
    if isinstance(value, Record):
        return value.to_dict()
    if isinstance(value, dict):
        return {str(k): _jsonable(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [_jsonable(v) for v in value]
    if value is None or isinstance(value, (str, int, float, bool)):
        return value
    if callable(value):
        return (getattr(value, "__tool_name__", None) or getattr(value, "__solver_name__", None)
                or getattr(value, "__name__", None) or repr(value))
    return str(value)


def _timestamp() -> str:
    return datetime.now().astimezone().replace(microsecond=0).isoformat()


def _file_safe(text: str) -> str:
    for ch in "_/:+":
        text = text.replace(ch, "-")
    return text


class _Run:
    def __init__(self, **options: Any) -> None:
        self.o = options
        self.eval_id = short_uuid()
        self.run_id = short_uuid()

    # ---- one task with one model ----

    def task(self, task: Task, model: Model) -> EvalLog:
        o = self.o
        created = _timestamp()
        epochs = o["epochs"] or task.epochs or 1
        samples = self._samples(task)
        scorers = (task.scorer or []) if o["score"] else []
        spec = EvalSpec(
            eval_id=self.eval_id, run_id=self.run_id, created=created, task=task.name,
            task_id=short_uuid(), task_version=task.version, task_file=task.task_file,
            task_registry_name=task.registry_name, task_attribs=_jsonable(task.attribs),
            task_args=_jsonable(task.task_args), task_args_passed=_jsonable(task.task_args_passed),
            tags=list(o["tags"]) if o["tags"] else None,
            dataset=EvalDataset(name=getattr(task.dataset, "name", None),
                                location=getattr(task.dataset, "location", None),
                                samples=len(task.dataset),
                                sample_ids=[s.id for s in samples],
                                shuffled=bool(getattr(task.dataset, "shuffled", False))),
            sandbox=_jsonable(o["sandbox"] or task.sandbox), model=model.name,
            model_generate_config=dict(model.config), model_args=_jsonable(o["model_args"]),
            config={k: v for k, v in {"limit": o["limit"], "sample_id": o["sample_id"],
                                      "epochs": epochs, "epochs_reducer": ["mean"],
                                      "fail_on_error": True}.items() if v is not None},
            packages={"inspect_ai": __version__}, metadata=o["metadata"] or task.metadata,
            scorers=[EvalScorer(name=scorer_name(s),
                                options=_jsonable(getattr(s, "__scorer_params__", {})),
                                metrics=[EvalMetricDefinition(name=f"inspect_ai/{metric_name(m)}",
                                                              options={})
                                         for m in scorer_metrics(s)],
                                metadata={}) for s in scorers] or None)
        plan = EvalPlan(name="plan", steps=[EvalPlanStep(solver=solver_name(s),
                                                         params=_jsonable(solver_params(s)))
                                            for s in task.solvers()], config={})
        log = EvalLog(version=2, status="started", eval=spec, plan=plan,
                      stats=EvalStats(started_at=_timestamp()))
        done: list[EvalSample] = []
        interrupted = False
        try:
            for epoch in range(1, epochs + 1):
                for sample in samples:
                    es = asyncio.run(self._sample(task, model, sample, epoch, scorers))
                    done.append(es)
                    if es.error is not None:
                        raise _SampleFailed(es.error)
            log.status = "success"
        except _SampleFailed as failed:
            log.status = "error"
            log.error = failed.error
        except KeyboardInterrupt:
            # the log of what ran is kept as cancelled; the interrupt goes on
            log.status = "cancelled"
            interrupted = True
        except Exception as ex:  # an error outside the samples
            log.status = "error"
            log.error = _eval_error(ex)
        log.samples = done
        log.results, log.reductions = self._results(done, scorers, epochs)
        usage: dict[str, ModelUsage] = {}
        for s in done:
            for name, u in s.model_usage.items():
                total = usage.setdefault(name, ModelUsage())
                total.input_tokens += u.input_tokens
                total.output_tokens += u.output_tokens
                total.total_tokens += u.total_tokens
        log.stats.completed_at = _timestamp()
        log.stats.model_usage = usage
        ext = "json" if o["log_format"] == "json" else "eval"
        name = f"{_file_safe(created)}_{_file_safe(task.name)}_{spec.task_id}.{ext}"
        write_eval_log(log, os.path.join(o["log_dir"], name))
        if interrupted:
            raise KeyboardInterrupt
        return log

    def _samples(self, task: Task) -> list[Sample]:
        samples = list(task.dataset)
        for i, s in enumerate(samples, start=1):
            if s.id is None:
                s.id = i
        ids = [str(s.id) for s in samples]
        if len(set(ids)) != len(ids):
            raise ValueError(f"The dataset of task '{task.name}' has samples with the same id.")
        wanted = self.o["sample_id"]
        if wanted is not None:
            ids = wanted if isinstance(wanted, (list, tuple)) else [wanted]
            keys = {str(i) for i in ids}
            samples = [s for s in samples if str(s.id) in keys]
        limit = self.o["limit"]
        if isinstance(limit, int):
            samples = samples[:limit]
        elif isinstance(limit, (list, tuple)):
            samples = samples[limit[0]:limit[1]]
        return samples

    # ---- one sample ----

    async def _sample(self, task: Task, model: Model, sample: Sample, epoch: int,
                      scorers: list[Any]) -> EvalSample:
        t = Transcript()
        started = now()
        with recording(t):
            messages = ([ChatMessageUser(content=sample.input, source="input", id=short_uuid())]
                        if isinstance(sample.input, str)
                        else [to_message(m.to_dict()) for m in sample.input])
            state = TaskState(model=model.name, sample_id=sample.id, epoch=epoch,
                              input=sample.input, messages=messages, target=sample.target,
                              choices=sample.choices, metadata=dict(sample.metadata or {}))
            last = {"state": None}

            def checkpoint() -> None:
                current = state.json_state()
                if last["state"] is not None:
                    record_state_change(last["state"], current)
                last["state"] = current

            error = None
            with t.span("init", "init"):
                t.add(SampleInitEvent(sample=sample, state=state.json_state(), timestamp=now()))
            last["state"] = state.json_state()
            try:
                with t.span("solvers", "solvers"):
                    for s in task.solvers():
                        with t.span(solver_name(s), "solver"):
                            state = await s(state, _Generate(model, checkpoint))
                            checkpoint()
                        if state.completed:
                            break
                scores: dict[str, Score] = {}
                if scorers:
                    with t.span("scorers", "scorers"):
                        for sc in scorers:
                            name = scorer_name(sc)
                            with t.span(name, "scorer"):
                                result = await sc(state, Target(sample.target))
                                scores[name] = result
                                t.add(ScoreEvent(score=result, target=sample.target,
                                                 intermediate=False, timestamp=now()))
            except Exception as ex:
                error = _eval_error(ex)
                t.add(ErrorEvent(error=error, timestamp=now()))
                scores = {}
        usage: dict[str, ModelUsage] = {}
        for e in t.events:
            if getattr(e, "event", None) == "model" and e.output.usage is not None:
                u = usage.setdefault(e.model, ModelUsage())
                u.input_tokens += e.output.usage.input_tokens
                u.output_tokens += e.output.usage.output_tokens
                u.total_tokens += e.output.usage.total_tokens
        total = (now() - started).total_seconds()
        return EvalSample(
            id=sample.id, epoch=epoch, input=sample.input, choices=sample.choices,
            target=sample.target, sandbox=sample.sandbox, files=sample.files, setup=sample.setup,
            messages=state.messages, output=state.output, scores=scores or None,
            metadata=dict(sample.metadata or {}), store=dict(state.store), events=t.events,
            model_usage=usage, total_time=round(total, 3), working_time=round(t.working_time(), 3),
            uuid=short_uuid(), error=error, attachments={})

    # ---- results ----

    def _results(self, samples: list[EvalSample], scorers: list[Any],
                 epochs: int) -> tuple[EvalResults, list[EvalSampleReductions] | None]:
        completed = [s for s in samples if s.error is None]
        results = EvalResults(total_samples=len(samples), completed_samples=len(completed))
        reductions = []
        for sc in scorers:
            name = scorer_name(sc)
            by_id: dict[Any, list[Score]] = {}
            for s in completed:
                if s.scores and name in s.scores:
                    by_id.setdefault(s.id, []).append(s.scores[name])
            reduced = []
            for sid, scores in by_id.items():
                value = sum(value_to_float(x.value) for x in scores) / len(scores)
                one = scores[0] if len(scores) == 1 else None
                reduced.append(EvalSampleScore(value=value, sample_id=sid,
                                               answer=one.answer if one else None,
                                               explanation=one.explanation if one else None))
            reductions.append(EvalSampleReductions(
                scorer=name, reducer="mean" if epochs > 1 else None, samples=reduced))
            metrics = {}
            for m in scorer_metrics(sc):
                mname = metric_name(m)
                metrics[mname] = EvalMetric(name=mname, value=float(m(reduced)), params={})
            results.scores.append(EvalScore(
                name=name, scorer=name, reducer="mean" if epochs > 1 else None,
                scored_samples=len(reduced), unscored_samples=0,
                params=_jsonable(getattr(sc, "__scorer_params__", {})), metrics=metrics))
        return results, (reductions or None)


class _SampleFailed(Exception):
    def __init__(self, error: EvalError) -> None:
        super().__init__(error.message)
        self.error = error


def _eval_error(ex: BaseException) -> EvalError:
    tb = "".join(traceback.format_exception(ex))
    return EvalError(message=f"{type(ex).__name__}({ex})" if str(ex) else type(ex).__name__,
                     traceback=tb, traceback_ansi=tb)


class _Generate:
    """The `generate` handed to solvers: calls the model and runs the tools it
    asks for, recording state changes as it goes."""

    def __init__(self, model: Model, checkpoint: Any) -> None:
        self.model = model
        self.checkpoint = checkpoint

    async def __call__(self, state: TaskState, tool_calls: str = "loop",
                       **config: Any) -> TaskState:
        while True:
            output = await self.model.generate(state.messages, tools=state.tools,
                                               tool_choice=state.tool_choice,
                                               config=GenerateConfig(**config))
            state.output = output
            if output.choices:
                state.messages.append(output.message)
            self.checkpoint()
            calls = output.message.tool_calls if output.choices else None
            if tool_calls == "none" or not calls:
                return state
            for call in calls:
                state.messages.append(await _call_tool(call, state.tools))
            self.checkpoint()
            if tool_calls == "single":
                return state


async def _call_tool(call: Any, tools: list[Any]) -> ChatMessageTool:
    begun = now()
    started = transcript().working_time()
    fn = next((t for t in tools if tool_name(t) == call.function), None)
    error = None
    result: Any = ""
    if fn is None:
        error = ToolCallError(type="parsing", message=f"Tool {call.function} not found")
    else:
        try:
            result = fn(**call.arguments)
            if asyncio.iscoroutine(result):
                result = await result
        except Exception as ex:
            error = ToolCallError(type="unknown", message=str(ex))
            result = ""
    if isinstance(result, (int, float, bool)) and not isinstance(result, str):
        content: Any = str(result)
    elif isinstance(result, (str, list)):
        content = result
    elif isinstance(result, Record):
        content = [result]
    else:
        content = str(result)
    message = ChatMessageTool(content=content if content != [] else "", tool_call_id=call.id,
                              function=call.function, error=error, id=short_uuid())
    elapsed = transcript().working_time() - started
    transcript().add(ToolEvent(
        id=call.id, function=call.function, arguments=dict(call.arguments), view=call.view,
        result=result, error=error,
        timestamp=begun, working_start=started, completed=now(), working_time=elapsed,
        message_id=message.id))
    return message


__all__ = ["eval"]
