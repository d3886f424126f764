"""Errors that the framework raises for set-up problems."""


class PrerequisiteError(RuntimeError):
    """A prerequisite of a run is missing; its text is the whole message."""

    def __init__(self, message: str) -> None:
        super().__init__(message)
        self.message = message

    def __str__(self) -> str:
        return self.message
