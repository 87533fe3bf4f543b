"""Waiting on conditions: every wait in the end-to-end tests has a deadline."""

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
