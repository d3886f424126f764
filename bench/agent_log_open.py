#!/usr/bin/env python3
"""Opening the log of a long agent run (bench/agent_log.py: one sample of k turns, with call
records) as a whole process, for k = 200 and 800: vesk's log screen (`build/bench/log_open
--once LOG`: start, read the log whole, build both pages, draw the first frame) beside a plain
Python process that reads the same log whole through the companion package. Prints the best
wall-clock time and the peak memory (maximum resident set) of each, their ratios, and how each
grows from the smallest k to the largest.

    bench/agent_log_open.py [--bench build/bench/log_open] [--runs 5] [--turns 200 800] [--format eval]

Run it with Debian's /usr/bin/python3 from the source tree; it sets PYTHONPATH to the companion
package and the framework stand-in for both sides.
"""

import argparse
import os
import shutil
import sys
import tempfile

from log_open import FIXTURES, PY_READ, PYTHONPATH, SOURCE, best, measure

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", default=os.path.join(SOURCE, "build", "bench", "log_open"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--turns", type=int, nargs="+", default=[200, 800])
    parser.add_argument("--format", choices=["eval", "json"], default="eval")
    args = parser.parse_args()

    env = dict(os.environ, PYTHONPATH=PYTHONPATH)
    sys.path[:0] = PYTHONPATH.split(os.pathsep)
    from agent_log import make_agent_log

    directory = tempfile.mkdtemp(prefix="vesk-bench-")
    rows = []
    try:
        for k in args.turns:
            path = make_agent_log(FIXTURES, k, fmt=args.format, directory=directory)
            # Taken in turns, so that both sides see the same load on a shared machine.
            py_runs, vesk_runs = [], []
            for _ in range(args.runs):
                py_runs.append(measure([sys.executable, "-c", PY_READ, path], env))
                vesk_runs.append(measure([args.bench, "--once", path], env))
            rows.append((k, os.path.getsize(path), best(py_runs), best(vesk_runs)))
    finally:
        shutil.rmtree(directory, ignore_errors=True)

    print(f"{'turns':>6} {'file':>8}  {'python wall':>11} {'peak':>7}  {'vesk wall':>9} {'peak':>7}  "
          f"{'ratio wall':>10} {'peak':>6}")
    for k, size, py, vesk in rows:
        print(f"{k:>6} {size / 1e6:>6.2f}MB  {py[0]:>9.3f} s {py[2] / 1024:>4.0f} MB  {vesk[0]:>7.3f} s "
              f"{vesk[2] / 1024:>4.0f} MB  {vesk[0] / py[0]:>9.2f}x {vesk[2] / py[2]:>5.2f}x")
    if len(rows) > 1:
        (k0, _, py0, vesk0), (k1, _, py1, vesk1) = rows[0], rows[-1]
        print(f"from {k0} to {k1} turns: python wall {py1[0] / py0[0]:.2f}x, peak {py1[2] / py0[2]:.2f}x; "
              f"vesk wall {vesk1[0] / vesk0[0]:.2f}x, peak {vesk1[2] / vesk0[2]:.2f}x")


if __name__ == "__main__":
    main()
