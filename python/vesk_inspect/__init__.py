"""vesk's companion package: the calls that vesk makes of the evaluation framework."""

__version__ = "0.2.0"
