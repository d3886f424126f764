#!/usr/bin/env python3
"""How long `vesk list -a` takes over a directory of generated logs, beside a plain Python loop
that makes the same companion calls (one listing, one header read per log) in one interpreter.

    bench/log_list.py [--count 1000] [--vesk build/vesk] [--runs 3]

Run it with Debian's /usr/bin/python3 from the source tree; it sets PYTHONPATH to the companion
package and the framework stand-in for both sides. Prints the best of a few runs of each.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
FIXTURES = os.environ.get("VESK_FIXTURES") or os.path.join(SOURCE, "..", "shared", "fixtures", "inspect-logs")
TEMPLATES = [  # one log of each format, with samples
    "log/test_list_logs/2024-11-05T13-31-45-05-00_input-task_8zXjbRzCWrL9GXiXo2vus9.json",
    "log/test_list_logs/2024-11-05T13-32-37-05-00_input-task_hxs4q9azL3ySGkjJirypKZ.eval",
]

PY_LOOP = """
import sys, time
from vesk_inspect.log import list_logs, read_eval_log
t0 = time.perf_counter()
infos = list_logs(sys.argv[1], False)
infos.sort(key=lambda i: i.name, reverse=True)
for info in infos:
    read_eval_log(info.name, True)
print(len(infos), time.perf_counter() - t0)
"""


def make_logs(d, count):
    for i in range(count):
        template = os.path.join(FIXTURES, TEMPLATES[i % len(TEMPLATES)])
        ext = os.path.splitext(template)[1]
        name = f"2024-01-01T00-{i // 60 % 60:02d}-{i % 60:02d}+00-00_bench-task_{i:06d}gen{ext}"
        shutil.copy(template, os.path.join(d, name))


def env():
    e = dict(os.environ)
    e["PYTHONPATH"] = os.pathsep.join([os.path.join(SOURCE, "python"), os.path.join(SOURCE, "python", "standin")])
    e["PYTHONDONTWRITEBYTECODE"] = "1"
    return e


def time_vesk(vesk, d):
    t0 = time.perf_counter()
    r = subprocess.run([vesk, "list", "-a", "--log-dir", d], env=env(), capture_output=True, text=True,
                       stdin=subprocess.DEVNULL)
    elapsed = time.perf_counter() - t0
    if r.returncode != 0 or "could not be loaded" in r.stdout:
        sys.exit(f"vesk list failed:\n{r.stderr[-2000:]}")
    rows = sum(1 for line in r.stdout.splitlines() if line.startswith("│")) - 1  # less the header
    return elapsed, rows


def time_python(d):
    t0 = time.perf_counter()
    r = subprocess.run(["/usr/bin/python3", "-c", PY_LOOP, d], env=env(), capture_output=True, text=True)
    total = time.perf_counter() - t0
    if r.returncode != 0:
        sys.exit(f"python loop failed:\n{r.stderr[-2000:]}")
    n, inner = r.stdout.split()
    return total, float(inner), int(n)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--count", type=int, default=1000)
    ap.add_argument("--vesk", default=os.path.join(SOURCE, "build", "vesk"))
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="vesk-bench-") as tmp:
        d = os.path.join(tmp, "logs")
        os.mkdir(d)
        make_logs(d, args.count)
        vesk = min(time_vesk(args.vesk, d) for _ in range(args.runs))
        py = min(time_python(d) for _ in range(args.runs))
        print(json.dumps({
            "logs": args.count,
            "vesk_list_all_s": round(vesk[0], 3),
            "vesk_rows": vesk[1],
            "python_loop_process_s": round(py[0], 3),
            "python_loop_calls_s": round(py[1], 3),
            "python_listed": py[2],
        }, indent=2))


if __name__ == "__main__":
    main()
