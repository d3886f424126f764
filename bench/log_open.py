#!/usr/bin/env python3
"""Opening the large log of bench/large_log.py (3,000 samples) as a whole process: vesk's log
screen (`build/bench/log_open --once LOG`: start, read the log whole, build both pages, draw the
first frame) beside a plain Python process that reads the same log whole through the companion
package. Prints the best wall-clock and CPU time of a few runs of each (taken in turns), the peak memory (maximum
resident set) of each, and the ratios.

    bench/log_open.py [--bench build/bench/log_open] [--runs 5]

Run it with Debian's /usr/bin/python3 from the source tree; it sets PYTHONPATH to the companion
package and the framework stand-in for both sides.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
FIXTURES = os.environ.get("VESK_FIXTURES") or os.path.join(SOURCE, "..", "shared", "fixtures", "inspect-logs")
PYTHONPATH = os.pathsep.join([os.path.join(SOURCE, "python"), os.path.join(SOURCE, "python", "standin")])

PY_READ = "import sys\nfrom vesk_inspect.log import read_eval_log\nread_eval_log(sys.argv[1])\n"


def measure(argv, env):
    """(wall seconds, CPU seconds, peak resident kilobytes) of one process."""
    t0 = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - t0
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"{argv[0]} ended with status {proc.returncode}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def best(results):
    return min(r[0] for r in results), min(r[1] for r in results), max(r[2] for r in results)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", default=os.path.join(SOURCE, "build", "bench", "log_open"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    env = dict(os.environ, PYTHONPATH=PYTHONPATH)
    sys.path[:0] = PYTHONPATH.split(os.pathsep) + [HERE]
    from large_log import make_large_log

    path = make_large_log(FIXTURES)
    size = os.path.getsize(path)
    try:
        # Taken in turns, so that both sides see the same load on a shared machine.
        py_runs, vesk_runs = [], []
        for _ in range(args.runs):
            py_runs.append(measure([sys.executable, "-c", PY_READ, path], env))
            vesk_runs.append(measure([args.bench, "--once", path], env))
        py, vesk = best(py_runs), best(vesk_runs)
    finally:
        shutil.rmtree(os.path.dirname(path), ignore_errors=True)
    print(f"log of 3,000 samples, {size / 1e6:.1f} MB on disk")
    print(f"python read whole   wall {py[0]:.3f} s  cpu {py[1]:.3f} s  peak {py[2] / 1024:.0f} MB")
    print(f"vesk open           wall {vesk[0]:.3f} s  cpu {vesk[1]:.3f} s  peak {vesk[2] / 1024:.0f} MB")
    print(f"ratio               wall {vesk[0] / py[0]:.2f}x  cpu {vesk[1] / py[1]:.2f}x  peak {vesk[2] / py[2]:.2f}x")


if __name__ == "__main__":
    main()
