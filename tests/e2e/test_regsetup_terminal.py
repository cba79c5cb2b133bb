"""regsetup on the host terminal: a waiting program uses no CPU, and a resize redraws."""

import os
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


if __name__ == "__main__":
    unittest.main()
