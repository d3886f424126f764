"""Where the real logs are, for the Python suites.

The real logs, which the framework itself wrote, are not the project's own and stay outside
the repository: `REAL_LOGS` is $VESK_FIXTURES (CTest sets it from the CMake variable of that
name), else the folder beside the source tree. A test that reads them is marked
`needs_real_logs` and is skipped, saying where they were looked for, when they are not there;
where they are, it runs."""

import os
from pathlib import Path

import pytest

SOURCE = Path(__file__).resolve().parent.parent
REAL_LOGS = Path(os.environ.get("VESK_FIXTURES") or SOURCE.parent / "shared" / "fixtures" / "inspect-logs")
REAL_LOGS_MISSING = (f"the real logs are not at {REAL_LOGS}; "
                     "set VESK_FIXTURES (or the CMake variable) to their directory")
needs_real_logs = pytest.mark.skipif(not REAL_LOGS.is_dir(), reason=REAL_LOGS_MISSING)


def real_log(name):
    """The path of `name` under the real logs; skips the test, as `needs_real_logs` does, when
    they are not there."""
    if not REAL_LOGS.is_dir():
        pytest.skip(REAL_LOGS_MISSING)
    return REAL_LOGS / name
