#!/usr/bin/env python3
"""How long `vesk review` takes from launch to its first frame, on an empty log directory, in a
pseudo-terminal of 160 x 50: the time until the screen's title has been written, best of a few
runs; then q quits it.

    bench/review_first_frame.py [--vesk build/vesk] [--runs 10] [--dev]

With --dev it starts on the dev screen and waits for its first section header instead. Run it
from the source tree; it sets PYTHONPATH to the companion package and the framework stand-in.
"""

import argparse
import fcntl
import os
import pty
import select
import struct
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def env():
    e = dict(os.environ)
    e["PYTHONPATH"] = os.pathsep.join([os.path.join(SOURCE, "python"), os.path.join(SOURCE, "python", "standin")])
    e["PYTHONDONTWRITEBYTECODE"] = "1"
    e["TERM"] = "xterm-256color"
    return e


def read_until(fd, needle, deadline):
    seen = b""
    while needle not in seen:
        left = deadline - time.perf_counter()
        if left <= 0:
            raise TimeoutError(f"no {needle!r} on the screen; got {seen[-400:]!r}")
        r, _, _ = select.select([fd], [], [], left)
        if r:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
    if needle not in seen:
        raise RuntimeError(f"the program ended without showing {needle!r}; got {seen[-400:]!r}")
    return seen


def one_run(vesk, log_dir, dev):
    args = [vesk, "review", "--log-dir", log_dir] + (["--dev"] if dev else [])
    needle = "Child 1 of 100" if dev else "Vesk - Logs"
    e = env()
    t0 = time.perf_counter()
    pid, master = pty.fork()  # the child's controlling terminal is the pseudo-terminal
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 160, 0, 0))
        os.execve(vesk, args, e)
    try:
        read_until(master, needle.encode(), t0 + 30)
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
        os.close(master)
        try:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass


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
