"""regsetup on the host terminal: a waiting program uses no CPU, a resize redraws, and the
last screen stays on the terminal after a signal ends the program."""

import os
import signal
import time
import unittest

from regsetup_session import Regsetup, at


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class HostTerminal(unittest.TestCase):
    def test_waits_without_cpu_and_redraws_after_a_resize(self):
        with Regsetup() as s:
            s.wait_row(20, at(20, "Do you wish to change this setting y/N"))
            pid = s.pid()
            used = cpu_seconds(pid)
            time.sleep(1.0)
            self.assertLess(cpu_seconds(pid) - used, 0.1)

            # Shrinking cuts the rows; only a redraw brings them back whole.
            s.resize(60, 20)
            time.sleep(0.3)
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
