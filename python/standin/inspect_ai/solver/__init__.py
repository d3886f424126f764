"""Solvers: the steps that take a sample's state to the model's answer."""

from __future__ import annotations

import inspect
from typing import Any, Awaitable, Callable, Protocol

from .._ids import short_uuid
from .._types import ChatMessageSystem, ChatMessageUser, ModelOutput, ToolFunction
from .._util.registry import factory_decorator, registered_name


class TaskState:
    """The state of one sample while the solvers run."""

    def __init__(self, model: str, sample_id: Any, epoch: int, input: Any, messages: list,
                 target: Any = None, choices: list | None = None,
                 metadata: dict | None = None) -> None:
        self.model = model
        self.sample_id = sample_id
        self.epoch = epoch
        self.input = input
        self.messages = messages
        self.target = target
        self.choices = choices
        self.output = ModelOutput(model=model)
        self.tools: list[Any] = []
        self.tool_choice: Any = None
        self.metadata = metadata if metadata is not None else {}
        self.store: dict[str, Any] = {}
        self.completed = False

    @property
    def input_text(self) -> str:
        if isinstance(self.input, str):
            return self.input
        return next((m.text for m in self.input if m.role == "user"), "")

    @property
    def user_prompt(self) -> ChatMessageUser:
        for m in self.messages:
            if m.role == "user":
                return m
        raise ValueError("no user prompt in the messages")

    def json_state(self) -> dict:
        """The state as it is recorded in the transcript."""
        from .._record import dump
        from ..tool import tool_info
        return {"messages": dump(self.messages),
                "tools": [dump(t if not callable(t) else tool_info(t)) for t in self.tools],
                "tool_choice": dump(self.tool_choice), "store": dump(self.store),
                "output": dump(self.output), "completed": self.completed,
                "metadata": dump(self.metadata)}


class Generate(Protocol):
    def __call__(self, state: TaskState, tool_calls: str = "loop",
                 **kwargs: Any) -> Awaitable[TaskState]: ...


Solver = Callable[[TaskState, Generate], Awaitable[TaskState]]


def solver(func: Callable[..., Any] | None = None, *, name: str | None = None) -> Any:
    """Mark a factory of solvers; the solver remembers its name and the
    arguments it was made with (shown in the log's plan)."""

    def stamp(solve: Any, factory: Callable[..., Any], args: tuple, kwargs: dict) -> None:
        try:
            params = dict(inspect.signature(factory).bind_partial(*args, **kwargs).arguments)
        except TypeError:
            params = dict(kwargs)
        for pname, p in inspect.signature(factory).parameters.items():
            if p.kind is p.VAR_KEYWORD and pname in params:
                params.update(params.pop(pname))
        solve.__solver_params__ = params

    return factory_decorator("solver", func, name, stamp)


def solver_name(s: Any) -> str:
    return registered_name(s, "solver")


def solver_params(s: Any) -> dict:
    return dict(getattr(s, "__solver_params__", {}) or {})


class _SafeDict(dict):
    def __missing__(self, key: str) -> str:
        return "{" + key + "}"


def _format(template: str, values: dict) -> str:
    return template.format_map(_SafeDict(values))


@solver
def generate(tool_calls: str = "loop", **config: Any) -> Solver:
    """Ask the model, running the tools it calls (until it stops calling them)."""

    async def solve(state: TaskState, generate: Generate) -> TaskState:
        return await generate(state, tool_calls=tool_calls, **config)

    return solve


@solver
def system_message(template: str, **params: Any) -> Solver:
    """Put a system message (the template filled from the sample's metadata
    and the parameters) after any system messages already there."""

    async def solve(state: TaskState, generate: Generate) -> TaskState:
        text = _format(template, {**state.metadata, **params})
        at = 0
        while at < len(state.messages) and state.messages[at].role == "system":
            at += 1
        state.messages.insert(at, ChatMessageSystem(content=text, id=short_uuid()))
        return state

    return solve


@solver
def prompt_template(template: str, **params: Any) -> Solver:
    """Rewrite the user prompt through a template with `{prompt}`."""

    async def solve(state: TaskState, generate: Generate) -> TaskState:
        prompt = state.user_prompt
        prompt.content = _format(template, {**state.metadata, **params, "prompt": prompt.text})
        return state

    return solve


@solver
def use_tools(*tools: Any, tool_choice: Any = "auto") -> Solver:
    """Make tools available to the model."""

    async def solve(state: TaskState, generate: Generate) -> TaskState:
        flat: list[Any] = []
        for t in tools:
            flat.extend(t if isinstance(t, (list, tuple)) else [t])
        state.tools = flat
        state.tool_choice = tool_choice
        return state

    return solve


@solver
def chain(*solvers: Solver) -> Solver:
    """Run solvers one after another."""

    async def solve(state: TaskState, generate: Generate) -> TaskState:
        for s in solvers:
            state = await s(state, generate)
            if state.completed:
                break
        return state

    return solve


__all__ = ["Generate", "Solver", "TaskState", "ToolFunction", "chain", "generate",
           "prompt_template", "solver", "system_message", "use_tools"]
