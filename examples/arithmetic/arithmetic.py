"""Arithmetic questions read from a JSON dataset beside this file."""

import os

from inspect_ai import Task, task
from inspect_ai.dataset import json_dataset
from inspect_ai.scorer import match
from inspect_ai.solver import generate, prompt_template
from vesk_inspect.dataset import dataset

HERE = os.path.dirname(os.path.abspath(__file__))


@dataset(description="Four arithmetic questions, one for each operation")
def arithmetic_questions():
    return json_dataset(os.path.join(HERE, "arithmetic.json"))


@task
def arithmetic():
    """Solve a small arithmetic problem.

    Args:
        question (str): An arithmetic question, such as "What is 12 times 7?".

    Returns:
        The expected number.
    """
    return Task(
        dataset=arithmetic_questions(),
        solver=[prompt_template("{prompt}\n\nAnswer with the number only."), generate()],
        scorer=match(numeric=True),
    )
