import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.environ.get("VESK_SOURCE_DIR") or os.path.dirname(os.path.dirname(HERE))
for p in (os.path.join(SOURCE, "python", "standin"), os.path.join(SOURCE, "python"), os.path.dirname(HERE), HERE):
    if p not in sys.path:
        sys.path.insert(0, p)

from real_logs import REAL_LOGS  # noqa: E402

FIXTURES = str(REAL_LOGS)
