"""The smallest task: greet the model and check that it answers."""

from inspect_ai import Task, task
from inspect_ai.dataset import Sample
from inspect_ai.scorer import includes
from inspect_ai.solver import generate, system_message


@task(description="Say hello to the model")
def hello():
    """Say hello and expect a friendly answer.

    Args:
        greeting: What to say to the model.

    Returns:
        A word the answer should contain.
    """
    return Task(
        dataset=[
            Sample(input="Hello! Who are you?", target="model"),
            Sample(input="Good morning, how are you today?", target="well"),
        ],
        solver=[system_message("You are a friendly assistant. Answer in one sentence."), generate()],
        scorer=includes(),
    )
