"""The project's own logs, for tests that must not depend on the real ones: written by the
framework stand-in's `eval` with the `mockllm` model, in both formats, with samples and their
events, and one of a failed evaluation. `write_own_logs(directory)` writes them and gives
their paths; `OWN_LOGS` says what each holds."""

# kind: (task, format, status, samples, events in its first sample)
OWN_LOGS = {
    "eval": ("greeting", "eval", "success", 2, 17),
    "json": ("greeting", "json", "success", 2, 17),
    "error": ("failing", "eval", "error", 1, 8),
}


def _task(name):
    from inspect_ai import Task
    from inspect_ai.dataset import Sample
    from inspect_ai.scorer import includes
    from inspect_ai.solver import generate, solver, system_message

    @solver
    def fail():
        async def solve(state, generate):
            raise RuntimeError("the tool broke")
        return solve

    if name == "failing":
        return Task(dataset=[Sample(input="Use the tool.", target="done")], solver=[fail()],
                    scorer=includes(), name=name)
    return Task(dataset=[Sample(input="Hello! Who are you?", target="model"),
                         Sample(input="Good morning, how are you today?", target="well")],
                solver=[system_message("Answer in one sentence."), generate()], scorer=includes(), name=name)


def write_own_logs(directory, kinds=tuple(OWN_LOGS)):
    """Writes one log of each kind of `kinds` into `directory` (which must exist); their paths
    in that order."""
    from inspect_ai import eval as run_eval

    paths = []
    for kind in kinds:
        task, fmt, _, _, _ = OWN_LOGS[kind]
        log = run_eval(_task(task), model="mockllm/model", log_dir=str(directory), log_format=fmt)[0]
        paths.append(log.location)
    return paths
