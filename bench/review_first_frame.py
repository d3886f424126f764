#!/usr/bin/env python3
"""How long `vesk review` takes from launch to its first frame, on an empty log directory, in a
pseudo-terminal of 160 x 50: the time until the screen's title has been written, best of a few
runs; then q quits it.

    bench/review_first_frame.py [--vesk build/vesk] [--runs 10] [--dev]

With --dev it starts on the dev screen and waits for its first section header instead. Run it
from the source tree; it sets PYTHONPATH to the companion package and the framework stand-in.
"""

import argparse
import os
import select
import tempfile
import time

from pty_review import drain, end, spawn, SOURCE


def one_run(vesk, log_dir, dev):
    args = [vesk, "review", "--log-dir", log_dir] + (["--dev"] if dev else [])
    needle = b"Child 1 of 100" if dev else b"Vesk - Logs"
    t0 = time.perf_counter()
    pid, master = spawn(args)
    try:
        seen = drain(master, b"", t0 + 30, needle)
        if needle not in seen:
            raise TimeoutError(f"no {needle!r} on the screen; got {seen[-400:]!r}")
        elapsed = time.perf_counter() - t0
        os.write(master, b"q")
        deadline = time.perf_counter() + 10
        while time.perf_counter() < deadline:
            done, _ = os.waitpid(pid, os.WNOHANG)
            if done:
                return elapsed
            select.select([master], [], [], 0.05)
            try:
                os.read(master, 65536)
            except OSError:
                pass
        raise RuntimeError("vesk review did not quit on q")
    finally:
        end(pid, master)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--vesk", default=os.path.join(SOURCE, "build", "vesk"))
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--dev", action="store_true")
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as d:
        log_dir = os.path.join(d, "logs")
        os.mkdir(log_dir)
        times = [one_run(a.vesk, log_dir, a.dev) for _ in range(a.runs)]
    times.sort()
    what = "dev screen" if a.dev else "logs screen"
    print(f"first frame of vesk review ({what}, empty log directory, 160x50): "
          f"best {times[0] * 1000:.1f} ms, median {times[len(times) // 2] * 1000:.1f} ms over {len(times)} runs")


if __name__ == "__main__":
    main()
