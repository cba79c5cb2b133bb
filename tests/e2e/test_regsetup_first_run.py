"""A first run creates TVNREGIS.DAT with the defaults before the title ends; a stop from
outside before the save leaves the file as it was and the terminal in its normal mode."""

import os
import signal
import unittest

from regdoor_harness import REAL
from regsetup_session import Regsetup, TITLE_ROW_12, at, board_fixture

HEADER_AND_TITLE = {
    6: at(2, "TVN Registration, an online registration door for PCBoard 14.x - setup"),
    8: at(10, "Sysop Definable Questions, Security, Conference Registration"),
    10: at(3, "Up to 50 user questions, and 25 system Operator Questions can be defined."),
    12: TITLE_ROW_12,
}


class FirstRun(unittest.TestCase):
    def test_defaults_written_before_the_title_ends_and_kept_after_ctrl_c(self):
        # The title's four seconds in real time: the file is read while it is still up.
        with Regsetup(rate=REAL) as s:
            screen = s.wait_row(12, TITLE_ROW_12)
            data = s.settings()
            self.assertEqual(s.row(12), TITLE_ROW_12, "the title is still up")
            self.assertEqual(len(data), board_fixture.SETTINGS_SIZE)
            self.assertEqual(data[86:114], bytes(28))
            values = board_fixture.read_reg_settings(data)
            defaults = board_fixture.read_reg_settings(board_fixture.build_reg_settings())
            self.assertEqual(values, defaults)
            for row, text in HEADER_AND_TITLE.items():
                self.assertEqual(screen[row - 1].rstrip(), text)
            self.assertEqual(screen[1].strip()[:3], "TVN")
            self.assertEqual(screen[0], "")

            s.wait_row(18, at(26, "Current Level is set at 15"))
            s.type("y")
            s.line("99")
            s.wait_row(24, at(29, "Is this correct y/N"))
            s.type("y")
            s.wait_row(18, at(23, "Current User level is set at 80"))
            s.keys("C-c")
            self.assertNotEqual(s.wait_exit(), 0)
            self.assertEqual(s.settings(), data)
            mode_before, mode_after = s.terminal_modes()
            self.assertEqual(mode_after, mode_before)

    def test_hang_up_and_terminate_leave_the_file_as_it_was(self):
        before = bytes(board_fixture.build_reg_settings(FullLevel=33))
        for how in ("SIGHUP", "SIGTERM"):
            with self.subTest(how), Regsetup(before) as s:
                s.wait_row(18, at(26, "Current Level is set at 33"))
                s.type("y")
                s.line("5")
                s.type("y")
                s.wait_row(18, at(23, "Current User level is set at 80"))
                os.kill(s.pid(), getattr(signal, how))
                self.assertNotEqual(s.wait_exit(), 0)
                self.assertEqual(s.settings(), before)
                mode_before, mode_after = s.terminal_modes()
                self.assertEqual(mode_after, mode_before)


class SmallTerminal(unittest.TestCase):
    def test_says_so_and_ends_without_creating_the_file(self):
        with Regsetup(columns=70, rows=25) as s:
            self.assertEqual(s.wait_exit(), 1)
            s.wait_text("regsetup needs a terminal of at least 80 x 25")
            self.assertFalse(s.settings_path.exists())


if __name__ == "__main__":
    unittest.main()
