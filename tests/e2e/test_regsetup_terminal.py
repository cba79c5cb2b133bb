"""regsetup on the host terminal: a waiting program uses no CPU, a resize redraws, and the
last screen stays on the terminal after a signal ends the program."""

import os
import signal
import time
import unittest

from host_process import cpu_seconds
from regsetup_session import Regsetup, at
from waiting import wait_until


class HostTerminal(unittest.TestCase):
    def test_waits_without_cpu_and_redraws_after_a_resize(self):
        with Regsetup() as s:
            s.wait_row(20, at(20, "Do you wish to change this setting y/N"))
            pid = s.pid()
            used = cpu_seconds(pid)
            time.sleep(1.0)  # the CPU used over a second of waiting
            self.assertLess(cpu_seconds(pid) - used, 0.1)

            # Shrinking cuts the rows; only a redraw brings them back whole.
            drawn = s.drawn()
            s.resize(60, 20)
            wait_until(lambda: s.drawn() > drawn, "the redraw at 60 x 20", state=s.screen)
            s.resize(80, 25)
            s.wait_row(20, at(20, "Do you wish to change this setting y/N"))
            self.assertEqual(s.row(12), at(14, "What is your lowest fully registered security level?"))
            self.assertEqual(s.cursor(), (60, 20))

    def test_the_last_screen_stays_after_an_ending_signal(self):
        for how in ("SIGINT", "SIGTERM", "Ctrl-C"):
            with self.subTest(how=how), Regsetup() as s:
                shown = s.wait_row(20, at(20, "Do you wish to change this setting y/N"))
                if how == "Ctrl-C":
                    s.keys("C-c")
                else:
                    os.kill(s.pid(), getattr(signal, how))
                self.assertNotEqual(s.wait_exit(), 0)
                self.assertEqual([row.rstrip() for row in s.screen()[:20]],
                                 [row.rstrip() for row in shown[:20]])
                self.assertGreater(s.cursor()[1], 20)  # the shell goes on below it
                mode_before, mode_after = s.terminal_modes()
                self.assertEqual(mode_after, mode_before)


if __name__ == "__main__":
    unittest.main()
