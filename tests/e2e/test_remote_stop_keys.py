"""Stop keys during a long display take effect at once: once the caller's Ctrl-K or Ctrl-S
(the door's own driver) or the sysop's Ctrl-K at the console (either driver) has reached
the door, at most 1 KiB more reaches the caller than the door's socket already held.

Bytes are counted, not timed. The caller stops reading until the socket is full, so the
door can hand nothing more to the host until the caller reads again; the line is a Unix
socket, whose reader's FIONREAD counts every byte written and not yet read: exactly what
the socket held when the key was pressed."""

import itertools
import unittest

from caller_line import ConsoleCall
from regdoor_harness import needs_door
from remote_harness import (BIOS_DRIVER, OWN_DRIVER, RemoteRun, long_display_board,
                            needs_remote)
from waiting import wait_until

QUESTIONS = ("What is your REAL name?",)
LINES = 20000                # a display of about 1 MB
KEY_AT = b"Line 01000"       # about 52 KB in
MOST_AFTER = 1024
CTRL_K, CTRL_S = b"\x0b", b"\x13"
STOP_NOTICE = b"^K"
WIRINGS = ("fd", "telnet")


def stop_reading_until_full(caller, clock):
    """Reads up to KEY_AT, then nothing until the socket is full; what it holds."""
    caller.wait_for(KEY_AT)
    caller.wait_full(clock)
    return caller.arrived()


def bytes_before_notice(test, caller, mark):
    """The bytes that came after position mark of everything received, up to the "^K"."""
    caller.wait_for(STOP_NOTICE, start=mark.received)
    at = caller.raw.find(STOP_NOTICE, mark.raw)
    test.assertGreaterEqual(at, 0)
    return at - mark.raw


def bytes_while_held(caller, mark, clock):
    """The bytes that came after position mark until the line has been quiet for ten seconds
    of the door's clock."""
    caller.quiet_for(clock.real_seconds(10))
    return len(caller.raw) - mark.raw


class Mark:
    """Where the caller's received bytes stood when the key was pressed."""

    def __init__(self, caller):
        self.raw, self.received = len(caller.raw), len(caller.received)


def wait_taken(caller):
    """Until the door has read the key, reading nothing meanwhile."""
    wait_until(lambda: caller.unread() == 0, "the door to read the key", state=caller.unread)


@needs_door
@needs_remote
class CallerStopKeys(unittest.TestCase):
    def test_the_callers_ctrl_k_and_ctrl_s_stop_output_at_once(self):
        for key, wiring in itertools.product((CTRL_K, CTRL_S), WIRINGS):
            with self.subTest(key=key, wiring=wiring):
                board = long_display_board(self, LINES, QUESTIONS, driver=OWN_DRIVER)
                run = RemoteRun(self, board, wiring=wiring, small_buffers=True)
                caller = run.caller
                held = stop_reading_until_full(caller, run.clock)
                mark = Mark(caller)
                caller.send(key)
                wait_taken(caller)
                got = (bytes_before_notice(self, caller, mark) if key == CTRL_K
                       else bytes_while_held(caller, mark, run.clock))
                self.assertLessEqual(got - held, MOST_AFTER, f"the socket held {held}")


@needs_door
@needs_remote
class SysopCtrlK(unittest.TestCase):
    def test_the_sysops_ctrl_k_stops_output_at_once(self):
        for driver, wiring in itertools.product((OWN_DRIVER, BIOS_DRIVER), WIRINGS):
            with self.subTest(driver=driver, wiring=wiring):
                board = long_display_board(self, LINES, QUESTIONS, driver=driver)
                line = ConsoleCall(self, board, wiring=wiring)
                caller = line.caller
                held = stop_reading_until_full(caller, line.run.clock)
                mark = Mark(caller)
                line.run.keys("C-k")
                line.run.wait_for(STOP_NOTICE.decode())  # the door has taken it
                got = bytes_before_notice(self, caller, mark)
                self.assertLessEqual(got - held, MOST_AFTER, f"the socket held {held}")


if __name__ == "__main__":
    unittest.main()
