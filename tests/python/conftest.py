import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.environ.get("VESK_SOURCE_DIR") or os.path.dirname(os.path.dirname(HERE))
for p in (os.path.join(SOURCE, "python", "standin"), os.path.join(SOURCE, "python"), HERE):
    if p not in sys.path:
        sys.path.insert(0, p)

FIXTURES = os.environ.get("VESK_FIXTURES") or os.path.join(
    SOURCE, "..", "shared", "fixtures", "inspect-logs")
