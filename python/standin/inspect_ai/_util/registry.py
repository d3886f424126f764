"""The decorators that mark factories of solvers, scorers, metrics and tools: what a marked
factory makes remembers the name it was registered under."""

from __future__ import annotations

import functools
from typing import Any, Callable

# Adds more to what a factory made: (made, factory, args, kwargs).
Stamp = Callable[[Any, Callable[..., Any], tuple, dict], None]


def factory_decorator(kind: str, func: Callable[..., Any] | None, name: str | None,
                      stamp: Stamp | None = None, mark_factory: bool = False) -> Any:
    """`@kind` (with `func`) or `@kind(name=...)` (without): what the factory makes gets
    `__{kind}_name__`, the given name or the factory's own; with `mark_factory` the
    factory carries it too."""
    attr = f"__{kind}_name__"

    def wrap(factory: Callable[..., Any]) -> Callable[..., Any]:
        registered = name or factory.__name__

        @functools.wraps(factory)
        def make(*args: Any, **kwargs: Any) -> Any:
            made = factory(*args, **kwargs)
            setattr(made, attr, registered)
            if stamp is not None:
                stamp(made, factory, args, kwargs)
            return made

        if mark_factory:
            setattr(make, attr, registered)
        return make

    return wrap(func) if func is not None else wrap


def registered_name(obj: Any, kind: str) -> str:
    """The name `obj` was registered under, else its own name, else the kind."""
    return getattr(obj, f"__{kind}_name__", None) or getattr(obj, "__name__", kind)
