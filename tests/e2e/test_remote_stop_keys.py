"""Stop keys during a long display take effect at once: once the caller's Ctrl-K or Ctrl-S
(the door's own driver) or the sysop's Ctrl-K at the console (either driver) has reached
the door, at most 1 KiB more reaches the caller than the door's socket already held.

Bytes are counted, not timed. The caller stops reading until the socket is full, so the
door can hand nothing more to the host until the caller reads again; the line is a Unix
socket, whose reader's FIONREAD counts every byte written and not yet read: exactly what
the socket held when the key was pressed."""

import fcntl
import itertools
import struct
import termios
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
STILL_LOOKS = 5              # looks at the socket that find it unchanged: it is full
LOOK_EVERY = 0.05


def socket_held(caller):
    """What the door has written to the caller's socket and the caller has not read."""
    answer = fcntl.ioctl(caller.sock.fileno(), termios.FIONREAD, struct.pack("i", 0))
    return struct.unpack("i", answer)[0]


def stop_reading_until_full(caller):
    """Reads up to KEY_AT, then nothing until the socket holds all it takes; what it holds."""
    caller.wait_for(KEY_AT)
    looks = []

    def full():
        looks.append(socket_held(caller))
        return len(looks) > STILL_LOOKS and len(set(looks[-STILL_LOOKS:])) == 1
    wait_until(full, "the caller's socket to fill", every=LOOK_EVERY,
               state=lambda: looks[-STILL_LOOKS:])
    return looks[-1]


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
                held = stop_reading_until_full(caller)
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
                held = stop_reading_until_full(caller)
                mark = Mark(caller)
                line.run.keys("C-k")
                line.run.wait_for(STOP_NOTICE.decode())  # the door has taken it
                got = bytes_before_notice(self, caller, mark)
                self.assertLessEqual(got - held, MOST_AFTER, f"the socket held {held}")


if __name__ == "__main__":
    unittest.main()
