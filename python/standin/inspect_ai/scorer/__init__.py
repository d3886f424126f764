"""Scorers and the metrics computed over their scores."""

from __future__ import annotations

import math
import re
from typing import Any, Callable, Iterator

from .._types import Score
from .._util.registry import factory_decorator, registered_name

CORRECT = "C"
INCORRECT = "I"
PARTIAL = "P"
NOANSWER = "N"


class Target:
    """The expected answer of a sample: one text or several."""

    def __init__(self, target: str | list[str]) -> None:
        self.target = [target] if isinstance(target, str) else list(target)

    @property
    def text(self) -> str:
        return "".join(self.target)

    def __iter__(self) -> Iterator[str]:
        return iter(self.target)

    def __len__(self) -> int:
        return len(self.target)


def value_to_float(value: Any) -> float:
    """A score value as a number: C is 1, I and N are 0, P is 0.5."""
    if isinstance(value, bool):
        return 1.0 if value else 0.0
    if isinstance(value, (int, float)):
        return float(value)
    if isinstance(value, str):
        v = value.strip().lower()
        if v in ("c", "yes", "true", "correct"):
            return 1.0
        if v == "p":
            return 0.5
        if v in ("i", "n", "no", "false", "incorrect"):
            return 0.0
        try:
            return float(v)
        except ValueError:
            return 0.0
    return 0.0


# ---- metrics --------------------------------------------------------------------

def metric(func: Callable[..., Any] | None = None, *, name: str | None = None) -> Any:
    """Mark a factory of metrics (functions from a list of scores to a number)."""
    return factory_decorator("metric", func, name)


def metric_name(m: Any) -> str:
    return registered_name(m, "metric")


@metric
def accuracy(to_float: Callable[[Any], float] = value_to_float) -> Callable[[list[Score]], float]:
    def compute(scores: list[Score]) -> float:
        if not scores:
            return 0.0
        return sum(to_float(s.value) for s in scores) / len(scores)
    return compute


@metric
def mean() -> Callable[[list[Score]], float]:
    return accuracy()


@metric
def stderr(to_float: Callable[[Any], float] = value_to_float) -> Callable[[list[Score]], float]:
    """The standard error of the mean (sample standard deviation over the root of n)."""
    def compute(scores: list[Score]) -> float:
        n = len(scores)
        if n < 2:
            return 0.0
        values = [to_float(s.value) for s in scores]
        m = sum(values) / n
        var = sum((v - m) ** 2 for v in values) / (n - 1)
        return math.sqrt(var / n)
    return compute


# ---- scorers ---------------------------------------------------------------------

def scorer(metrics: list[Any] | None = None, name: str | None = None) -> Any:
    """Mark a factory of scorers; the scorer remembers its name and metrics."""

    def stamp(s: Any, factory: Callable[..., Any], args: tuple, kwargs: dict) -> None:
        s.__scorer_metrics__ = list(metrics or [])
        s.__scorer_params__ = dict(kwargs)

    return factory_decorator("scorer", None, name, stamp)


def scorer_name(s: Any) -> str:
    return registered_name(s, "scorer")


def scorer_metrics(s: Any) -> list[Any]:
    return list(getattr(s, "__scorer_metrics__", None) or [accuracy(), stderr()])


def _normalize(text: str, ignore_case: bool) -> str:
    text = re.sub(r"\s+", " ", text.strip())
    return text.lower() if ignore_case else text


def _number(text: str) -> str:
    found = re.findall(r"-?\d[\d,]*\.?\d*", text)
    return found[-1].replace(",", "").rstrip(".") if found else ""


@scorer(metrics=[accuracy(), stderr()])
def match(location: str = "end", *, ignore_case: bool = True, numeric: bool = False) -> Any:
    """The answer matches a target at its end (or "begin", "any", "exact")."""

    async def score(state: Any, target: Target) -> Score:
        completion = state.output.completion
        answer = _normalize(completion, ignore_case)
        for t in target:
            want = _normalize(t, ignore_case)
            if numeric:
                ok = _number(answer) != "" and _number(answer) == _number(want)
            elif location == "begin":
                ok = answer.startswith(want)
            elif location == "exact":
                ok = answer == want
            elif location == "any":
                ok = want in answer
            else:
                ok = answer.endswith(want)
            if ok:
                return Score(value=CORRECT, answer=completion.strip(), explanation=completion)
        return Score(value=INCORRECT, answer=completion.strip(), explanation=completion)

    return score


@scorer(metrics=[accuracy(), stderr()])
def includes(ignore_case: bool = True) -> Any:
    """The answer contains a target."""

    async def score(state: Any, target: Target) -> Score:
        completion = state.output.completion
        hay = completion.lower() if ignore_case else completion
        ok = any((t.lower() if ignore_case else t) in hay for t in target)
        return Score(value=CORRECT if ok else INCORRECT, answer=completion,
                     explanation=completion)

    return score


@scorer(metrics=[accuracy(), stderr()])
def exact() -> Any:
    """The answer equals a target (blanks at the ends and case aside)."""

    async def score(state: Any, target: Target) -> Score:
        completion = state.output.completion
        ok = any(_normalize(completion, True) == _normalize(t, True) for t in target)
        return Score(value=CORRECT if ok else INCORRECT, answer=completion,
                     explanation=completion)

    return score


__all__ = ["CORRECT", "INCORRECT", "NOANSWER", "PARTIAL", "Score", "Target", "accuracy",
           "exact", "includes", "match", "mean", "metric", "scorer", "stderr",
           "value_to_float"]
