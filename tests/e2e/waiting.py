"""The one way the tests wait: for a condition to hold, naming what they wait for, and
failing with the last state seen when it never does."""

import time


def wait_until(condition, what, timeout=30, state=None, give_up=None, every=0.02):
    """condition()'s first true answer, asked every `every` seconds (0 for a condition
    that blocks for a moment itself) for up to timeout seconds. When give_up() says why
    the wait is hopeless (the program ended, the line closed), condition is asked once
    more and then the wait fails at once. A failure names what was awaited and shows
    state() (else condition's last answer)."""
    deadline = time.monotonic() + timeout
    while True:
        answer = condition()
        if answer:
            return answer
        reason = give_up() if give_up else None
        if reason:
            answer = condition()
            if answer:
                return answer
        elif time.monotonic() < deadline:
            if every:
                time.sleep(every)
            continue
        seen = state() if state else answer
        waited = f"stopped waiting for {what}: {reason}" if reason else \
            f"waited {timeout} s for {what}"
        raise AssertionError(f"{waited}; last seen:\n{seen}")


def wait_for_exit(process, what, timeout=60, state=None):
    """The exit status of a subprocess.Popen once it has ended; what names it."""
    wait_until(lambda: process.poll() is not None, f"the end of {what}", timeout, state=state)
    return process.returncode
