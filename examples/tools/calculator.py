"""A task whose model may call a tool: a calculator for the four basic operations."""

from inspect_ai import Task, task
from inspect_ai.dataset import Sample
from inspect_ai.scorer import match
from inspect_ai.solver import generate, system_message, use_tools
from inspect_ai.tool import tool


@tool
def calculate():
    async def execute(a: float, b: float, operation: str) -> str:
        """Apply an arithmetic operation to two numbers.

        Args:
            a: The first number.
            b: The second number.
            operation: One of "+", "-", "*" or "/".

        Returns:
            The result as text.
        """
        ops = {"+": a + b, "-": a - b, "*": a * b, "/": a / b if b else float("nan")}
        if operation not in ops:
            raise ValueError(f"unknown operation {operation!r}")
        return str(ops[operation])

    return execute


@task(description="Answer arithmetic questions with a calculator tool")
def calculator():
    """Answer an arithmetic question, using the calculator tool."""
    return Task(
        dataset=[
            Sample(input="What is 1234 times 5678?", target="7006652"),
            Sample(input="What is 2 to the power of 10, divided by 4?", target="256"),
        ],
        solver=[
            system_message("Use the calculate tool for every arithmetic step."),
            use_tools(calculate()),
            generate(),
        ],
        scorer=match(numeric=True),
    )
