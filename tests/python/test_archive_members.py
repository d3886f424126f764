"""Archive members that inflate past what a log member may be: the read stops with an error
naming the member, holding no more than the ceiling in memory, while the header still reads."""

import os
import re
import subprocess
import sys
import zipfile

import pytest

from vesk_inspect.log import read_eval_log
from ziplog import DEFLATE, ZSTD, write_archive

SAMPLE = "samples/1_epoch_1.json"
MiB, GiB = 1 << 20, 1 << 30

# Reads a whole log in a process of its own: the error, then the peak memory in KiB.
READ = """
import resource, sys
from vesk_inspect.log import read_eval_log
try:
    read_eval_log(sys.argv[1])
    print("read")
except Exception as e:
    print(f"{type(e).__name__}: {e}")
print(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)
"""


@pytest.fixture
def header(own_logs):
    """The header member of the own `.eval` log (a success)."""
    with zipfile.ZipFile(own_logs["eval"]) as zf:
        return zf.read("header.json")


@pytest.mark.parametrize("method", [DEFLATE, ZSTD], ids=["deflate", "zstd"])
def test_a_sample_inflating_to_2_gib_stops_at_1_gib(tmp_path, header, method):
    if method == ZSTD:
        pytest.importorskip("zstandard")
    path = tmp_path / "2025-01-01T00-00-00+00-00_bomb_X.eval"
    write_archive(path, {"header.json": header}, method, zeros=(SAMPLE, 2 * GiB, 2 * GiB))
    assert path.stat().st_size < 3 * MiB
    assert read_eval_log(str(path), True).status == "success"
    r = subprocess.run([sys.executable, "-c", READ, str(path)], capture_output=True, text=True,
                       timeout=300, env={**os.environ, "PYTHONPATH": os.pathsep.join(sys.path)})
    message, peak = r.stdout.splitlines()
    assert message == f"ValueError: sample member '{SAMPLE}' inflates past 1 GiB", r.stderr
    assert int(peak) * 1024 < 1.2 * GiB


@pytest.mark.parametrize("method,member,header_only,error", [
    (ZSTD, SAMPLE, False, f"sample member '{SAMPLE}' inflates past its declared size of 1000 bytes"),
    (ZSTD, "header.json", True, "log member 'header.json' inflates past its declared size of 1000 bytes"),
    # zipfile stops at the declared size itself, and the checksum fails
    (DEFLATE, SAMPLE, False, f"Bad CRC-32 for file '{SAMPLE}'"),
])
def test_a_member_inflating_past_its_declared_size_fails(tmp_path, header, method, member, header_only, error):
    if method == ZSTD:
        pytest.importorskip("zstandard")
    path = tmp_path / "2025-01-01T00-00-00+00-00_bomb_X.eval"
    members = {} if member == "header.json" else {"header.json": header}
    write_archive(path, members, method, zeros=(member, 16 * MiB, 1000))
    with pytest.raises(Exception, match=re.escape(error)):
        read_eval_log(str(path), header_only)
