"""The large evaluation log of the log benchmarks: 3,000 samples with full transcripts (about
41,000 events), made from the samples of two real logs and written as an .eval file.

    make_large_log(fixtures, n) -> path of the new log (in a new temporary directory)

Needs the companion package and the framework (or its stand-in) on the search path.
"""

import os
import tempfile

from inspect_ai._record import dump
from inspect_ai._types import EvalSample
from inspect_ai.log import write_eval_log
from vesk_inspect.log import read_eval_log

SAMPLES = 3000


def make_large_log(fixtures, n=SAMPLES):
    a = read_eval_log(os.path.join(fixtures, "analysis/test_logs/2025-05-12T20-28-26-04-00_security-guide.json"))
    b = read_eval_log(os.path.join(fixtures, "analysis/test_logs/2025-05-12T20-28-13-04-00_popularity.json"))
    source = [dump(s) for s in a.samples + b.samples]
    samples = []
    for i in range(n):
        d = dict(source[i % len(source)])
        d["id"] = i + 1
        samples.append(EvalSample.from_dict(d))
    a.samples = samples
    a.eval.dataset.sample_ids = [s.id for s in samples]
    path = os.path.join(tempfile.mkdtemp(prefix="vesk-bench-"), "2025-01-01T00-00-00+00-00_large_abc.eval")
    write_eval_log(a, path)
    return path
