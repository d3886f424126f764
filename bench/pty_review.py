"""`vesk review` in a pseudo-terminal of 160 x 50 for the review benchmarks: its start, reading
what it writes, and its end."""

import fcntl
import os
import pty
import select
import signal
import struct
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
PYTHONPATH = os.pathsep.join([os.path.join(SOURCE, "python"), os.path.join(SOURCE, "python", "standin")])


def spawn(args):
    """(pid, master) of `args` started in a new pseudo-terminal of 160 x 50 (its controlling
    terminal), with the companion package and the framework stand-in on its Python path."""
    env = dict(os.environ, PYTHONPATH=PYTHONPATH, PYTHONDONTWRITEBYTECODE="1", TERM="xterm-256color")
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 160, 0, 0))
        os.execve(args[0], args, env)
    return pid, master


def drain(fd, seen, deadline, needle=None):
    """Reads what the program writes until `needle` has been seen (or, without one, until the
    deadline) or the program ends; the bytes seen so far."""
    while time.perf_counter() < deadline and (needle is None or needle not in seen):
        r, _, _ = select.select([fd], [], [], min(0.01, max(deadline - time.perf_counter(), 0)))
        if r:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
    return seen


def end(pid, master):
    """Closes the terminal and kills the program if it still runs."""
    os.close(master)
    try:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    except (ProcessLookupError, ChildProcessError):
        pass
