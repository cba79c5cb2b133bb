"""A program on a faked clock: libfaketime preloaded into it directly, with no faketime
wrapper process in between. The wrapper keeps a named semaphore that it leaves behind when
it is killed, and a later wrapper that happens to get the same process id then refuses to
start; the program alone has nothing to leave behind, and its own exit status is seen."""

import glob
import os

LIBRARY = next(iter(sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
                           + glob.glob("/usr/lib/faketime/libfaketime.so.1"))), None)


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
