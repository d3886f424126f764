#!/usr/bin/env python3
"""How long `vesk review` takes to end after SIGHUP, SIGTERM or SIGINT, in a pseudo-terminal of
160 x 50: idle on the logs screen, and busy opening the large log of bench/large_log.py (the
signal is sent once the log file is open). Prints the exit status and the slowest and median
time from the signal to the end of the process, over a few runs of each.

    bench/review_signal_exit.py [--vesk build/vesk] [--runs 5]

Run it with Debian's /usr/bin/python3 from the source tree; it sets PYTHONPATH to the companion
package and the framework stand-in.
"""

import argparse
import os
import shutil
import signal
import sys
import time

from pty_review import HERE, PYTHONPATH, SOURCE, drain, end, spawn

FIXTURES = os.environ.get("VESK_FIXTURES") or os.path.join(SOURCE, "..", "shared", "fixtures", "inspect-logs")


def has_open(pid, path):
    try:
        return any(os.readlink(f"/proc/{pid}/fd/{fd}") == path for fd in os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return False


def one_run(vesk, log, sig, busy):
    """(seconds from the signal to the end, exit status) of one run."""
    pid, master = spawn([vesk, "review", "--log-dir", os.path.dirname(log)])
    try:
        seen = drain(master, b"", time.perf_counter() + 60, b"Vesk - Logs")
        if busy:
            os.write(master, b"\r")
            deadline = time.perf_counter() + 60
            while not has_open(pid, log):
                if time.perf_counter() > deadline:
                    raise RuntimeError("the log was not opened")
                seen = drain(master, seen, time.perf_counter() + 0.005)
        t0 = time.perf_counter()
        os.kill(pid, sig)
        while True:
            done, status = os.waitpid(pid, os.WNOHANG)
            if done:
                return time.perf_counter() - t0, os.waitstatus_to_exitcode(status)
            if time.perf_counter() - t0 > 60:
                raise RuntimeError("vesk review did not end within a minute")
            drain(master, b"", time.perf_counter() + 0.002)
    finally:
        end(pid, master)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--vesk", default=os.path.join(SOURCE, "build", "vesk"))
    ap.add_argument("--runs", type=int, default=5)
    a = ap.parse_args()
    sys.path[:0] = PYTHONPATH.split(os.pathsep) + [HERE]
    from large_log import make_large_log

    log = make_large_log(FIXTURES)
    try:
        for busy in (False, True):
            for sig in (signal.SIGHUP, signal.SIGTERM, signal.SIGINT):
                runs = [one_run(a.vesk, log, sig, busy) for _ in range(a.runs)]
                times = sorted(t for t, _ in runs)
                statuses = sorted({s for _, s in runs})
                what = "opening the large log" if busy else "idle"
                print(f"{sig.name} while {what}: exit status {statuses}, slowest {times[-1] * 1000:.1f} ms, "
                      f"median {times[len(times) // 2] * 1000:.1f} ms over {len(times)} runs")
    finally:
        shutil.rmtree(os.path.dirname(log), ignore_errors=True)


if __name__ == "__main__":
    main()
