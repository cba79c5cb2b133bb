"""A modem on a pseudo-terminal (PC_COM1=tty:PATH): the caller stops typing, the keyboard
time-out ends the call, and with OffHookAfterCall the door takes the modem off-hook: the
scripted Hayes modem echoes the command and answers OK."""

import os
import select
import unittest

from regdoor_harness import DoorRun, needs_door, questions
from remote_harness import OWN_DRIVER, needs_remote, remote_board
from waiting import wait_until

COMMAND = b"ATH1\r"


class HayesModem:
    """The modem side of a pty: online it passes the door's output on; once it sees the
    off-hook command it echoes it and answers OK."""

    def __init__(self, master):
        self.master = master
        self.heard = bytearray()
        self.answered = 0

    def serve(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return
        try:
            self.heard += os.read(self.master, 4096)
        except OSError:
            return
        while self.heard.count(COMMAND) > self.answered:
            os.write(self.master, COMMAND + b"\r\nOK\r\n")
            self.answered += 1


@needs_door
@needs_remote
class ModemOffHook(unittest.TestCase):
    def test_the_modem_goes_off_hook_after_a_keyboard_time_out(self):
        master, slave = os.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        board = remote_board(self, driver=OWN_DRIVER,
                             pcboard_dat={"OffHookAfterCall": True, "OffHookCommand": "ATH1",
                                          "KeyboardTimeout": 1},
                             settings={"Questions": questions("What is your REAL name?"),
                                       "LogAnswers": "N"})
        sys_before = board.pcboard_sys.read_bytes()
        # A slower clock: the door listens for the modem's answer for one second of its
        # clock, a quarter of a real one here.
        run = DoorRun(self, board, env={"PC_COM1": f"tty:{os.ttyname(slave)}"}, rate=4).start()
        modem = HayesModem(master)

        def off_hook():
            modem.serve(0.02)
            return "Going Off-Hook ...OK" in run.terminal_output()
        wait_until(off_hook, "the modem off-hook", timeout=90, state=run.screen, every=0)
        self.assertEqual(run.wait_exit(), 0)
        self.assertIn(b"Keyboard Time Expired!", modem.heard)
        # The modem heard a bare CR, then the command once: it answered OK at the first try.
        self.assertTrue(modem.heard.endswith(b"\r" + COMMAND), bytes(modem.heard[-80:]))
        self.assertEqual(modem.answered, 1)
        self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)


if __name__ == "__main__":
    unittest.main()
