import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.environ.get("VESK_SOURCE_DIR") or os.path.dirname(os.path.dirname(HERE))
for p in (os.path.join(SOURCE, "python", "standin"), os.path.join(SOURCE, "python"), os.path.dirname(HERE), HERE):
    if p not in sys.path:
        sys.path.insert(0, p)

import pytest  # noqa: E402

from own_logs import OWN_LOGS, write_own_logs  # noqa: E402
from real_logs import REAL_LOGS  # noqa: E402

FIXTURES = str(REAL_LOGS)


@pytest.fixture(scope="session")
def own_logs(tmp_path_factory):
    """The project's own logs, written once for the run: their paths by kind."""
    return dict(zip(OWN_LOGS, write_own_logs(tmp_path_factory.mktemp("own"))))
