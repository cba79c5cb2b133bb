"""A program on a faked clock: libfaketime preloaded into it directly, with no faketime
wrapper process in between. The wrapper keeps a named semaphore that it leaves behind when
it is killed, and a later wrapper that happens to get the same process id then refuses to
start; the program alone has nothing to leave behind, and its own exit status is seen."""

import glob
import os
import time

LIBRARY = next(iter(sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
                           + glob.glob("/usr/lib/faketime/libfaketime.so.1"))), None)
# The tests run the programs' clocks this many times as fast, so that the screens' pauses
# and the waits between tries pass quickly; WAIT_OUT where a test has nothing to do while
# a program's pauses, tries or minutes run out; REAL where a test measures real time.
FAST = 10
WAIT_OUT = 40
REAL = None


def environment(start, rate=None, env=None):
    """env (default: this process's environment) for a program whose clock starts at start
    ("YYYY-MM-DD HH:MM:SS" local time) and runs rate times as fast (None: real speed), read
    afresh at every call. A preloaded library already named stays first."""
    env = dict(os.environ if env is None else env)
    env["LD_PRELOAD"] = ":".join(filter(None, [env.get("LD_PRELOAD"), LIBRARY]))
    env["FAKETIME"] = f"@{start}" + (f" x{rate}" if rate else "")
    env["FAKETIME_NO_CACHE"] = "1"
    # The sanitizer runtime must not insist on coming first in the preloaded list.
    env["ASAN_OPTIONS"] = ":".join(
        filter(None, [env.get("ASAN_OPTIONS", ""), "verify_asan_link_order=0"]))
    return env


class Clock:
    """What the faked clock of a program started from now on can show: it began at the
    start time no earlier than now and runs rate times as fast, so it is never further on
    than the real time since now, times the rate."""

    def __init__(self, rate=None):
        self.rate = rate or 1
        self.began = time.monotonic()

    def seconds(self):
        """The most seconds the program's clock can have moved on by now."""
        return (time.monotonic() - self.began) * self.rate

    def minutes(self, least=0):
        """The whole minutes past the start time that the program's clock can show by now,
        from least on (a call that ran out of time is at least its limit in)."""
        return range(least, max(least, int(self.seconds() // 60)) + 1)

    def real_seconds(self, seconds):
        """The real time in which that many seconds of the program's clock pass."""
        return seconds / self.rate

    def wait(self, seconds):
        """Lets that many seconds of the program's clock pass."""
        time.sleep(self.real_seconds(seconds))
