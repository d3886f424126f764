"""A stand-in for the parts of the evaluation framework's public API that vesk
uses, for machines where the framework itself cannot be installed."""

__version__ = "0.3.0+standin"
