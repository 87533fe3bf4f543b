"""Waiting on conditions: every wait in the end-to-end tests has a deadline."""

import os
import select
import time

# How often a condition is looked at again: the only pause the tests make.
POLL_INTERVAL = 0.02


def wait_until(predicate, timeout, what):
    """Returns predicate()'s first true value; fails naming `what` at the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"waited {timeout} s in vain for {what}")
        time.sleep(POLL_INTERVAL)


def wait_for_readable(fd, deadline):
    """True once fd has data to read, False at the deadline (a monotonic time)."""
    remaining = deadline - time.monotonic()
    if remaining <= 0:
        return False
    readable, _, _ = select.select([fd], [], [], remaining)
    return bool(readable)


def read_line(stream, timeout, what):
    """The first line a child writes to its pipe (a text or binary stream), without its end of line.

    Read byte by byte from the descriptor, so that nothing is left in the
    stream's buffer; "" where the child ends or closes the pipe first."""
    deadline = time.monotonic() + timeout
    line = b""
    while not line.endswith(b"\n"):
        if not wait_for_readable(stream.fileno(), deadline):
            raise AssertionError(f"waited {timeout} s in vain for {what}")
        chunk = os.read(stream.fileno(), 1)
        if not chunk:
            break
        line += chunk
    return line.decode("utf-8", "replace").strip()
