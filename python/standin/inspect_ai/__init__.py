"""A stand-in for the parts of the evaluation framework's public API that vesk
uses, for machines where the framework itself cannot be installed."""

__version__ = "0.3.0+standin"

from ._task import Task, TaskInfo, list_tasks, task  # noqa: E402
from ._eval import eval  # noqa: E402

__all__ = ["Task", "TaskInfo", "__version__", "eval", "list_tasks", "task"]
