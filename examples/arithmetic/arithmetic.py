"""Arithmetic questions read from a JSON dataset beside this file."""

import os

from inspect_ai import Task, task
from inspect_ai.dataset import json_dataset
from inspect_ai.scorer import match
from inspect_ai.solver import generate, prompt_template

HERE = os.path.dirname(os.path.abspath(__file__))


@task
def arithmetic():
    """Solve a small arithmetic problem.

    Args:
        question (str): An arithmetic question, such as "What is 12 times 7?".

    Returns:
        The expected number.
    """
    return Task(
        dataset=json_dataset(os.path.join(HERE, "arithmetic.json")),
        solver=[prompt_template("{prompt}\n\nAnswer with the number only."), generate()],
        scorer=match(numeric=True),
    )
