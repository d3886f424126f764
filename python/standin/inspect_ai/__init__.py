"""A stand-in for the parts of the evaluation framework's public API that vesk
uses, for machines where the framework itself cannot be installed."""

__version__ = "0.3.0+standin"

from ._task import Task, task  # noqa: E402
from ._eval import eval  # noqa: E402

__all__ = ["Task", "__version__", "eval", "task"]
