"""The large evaluation log of the log benchmarks: 3,000 samples with full transcripts (about
41,000 events), made from the samples of two real logs and written as an .eval file.

    make_large_log(fixtures, n) -> path of the new log (in a new temporary directory)

The unbroken log holds the first ten of those samples under a task name of 30,000 characters
without a blank, the first sample's input replaced by 1 MB of base64 (no blank either):

    make_unbroken_log(fixtures) -> path of the new log (in a new temporary directory)

Needs the companion package and the framework (or its stand-in) on the search path.
"""

import base64
import os
import random
import tempfile

from inspect_ai._record import dump
from inspect_ai._types import EvalSample
from inspect_ai.log import write_eval_log
from vesk_inspect.log import read_eval_log

SAMPLES = 3000


def _sources(fixtures):
    a = read_eval_log(os.path.join(fixtures, "analysis/test_logs/2025-05-12T20-28-26-04-00_security-guide.json"))
    b = read_eval_log(os.path.join(fixtures, "analysis/test_logs/2025-05-12T20-28-13-04-00_popularity.json"))
    return a, [dump(s) for s in a.samples + b.samples]


def _write(log, samples, name):
    log.samples = samples
    log.eval.dataset.sample_ids = [s.id for s in samples]
    path = os.path.join(tempfile.mkdtemp(prefix="vesk-bench-"), name)
    write_eval_log(log, path)
    return path


def make_large_log(fixtures, n=SAMPLES):
    a, source = _sources(fixtures)
    samples = []
    for i in range(n):
        d = dict(source[i % len(source)])
        d["id"] = i + 1
        samples.append(EvalSample.from_dict(d))
    return _write(a, samples, "2025-01-01T00-00-00+00-00_large_abc.eval")


def make_unbroken_log(fixtures):
    a, source = _sources(fixtures)
    rng = random.Random(1)
    a.eval.task = base64.b64encode(rng.randbytes(22500)).decode()
    samples = []
    for i in range(10):
        d = dict(source[i % len(source)])
        d["id"] = i + 1
        if i == 0:
            d["input"] = base64.b64encode(rng.randbytes(3 << 18)).decode()
        samples.append(EvalSample.from_dict(d))
    return _write(a, samples, "2025-01-01T00-00-00+00-00_unbroken_abc.eval")
