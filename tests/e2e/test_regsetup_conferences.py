"""The conference string editor: review under the rulers, retyping, 40 characters at most,
an empty string, each pass stored before the next starts."""

import unittest

from regsetup_session import (Regsetup, accept_levels_keys, accept_questions_keys, at,
                              board_fixture)

TENS = at(20, "0         1         2         3")
UNITS = at(20, "M123456789012345678901234567890123456789")


class ConferenceStrings(unittest.TestCase):
    def test_xx_for_callers_and_empty_for_sysops(self):
        before = bytes(board_fixture.build_reg_settings(
            UserConf="XXXXX", SysopConf="XXX", patches={8: b"junk", 50: b"rest"}))
        with Regsetup(before) as s:
            s.type(accept_levels_keys())
            s.wait_row(7, at(25, "Editing User Conference String"))
            s.wait_row(16, at(16, "Is this the correct User conference string y/N"))
            self.assertEqual(s.screen()[9:13], [at(25, "Current User Conference String"),
                                                 TENS, UNITS, at(20, "XXXXX")])
            self.assertEqual(s.cursor(), (16 + len("Is this the correct User conference string y/N "), 16))
            s.keys("Enter", "F3", "M-y")  # nothing but the review again
            s.type("n")
            s.wait_row(19, at(24, "Enter New User Conference String"))
            self.assertEqual(s.screen()[19:21], [TENS, UNITS])
            self.assertEqual(s.cursor(), (20, 22))
            s.line("x" * 45)
            s.wait_row(24, at(22, "Conference String Correct Now Y/n"))
            s.keys("Enter")  # not yes: back to the review, which shows the typed string
            s.wait_row(13, at(20, "x" * 40))
            s.type("n")
            s.wait_row(19, at(24, "Enter New User Conference String"))
            s.line("XX")
            s.wait_row(24, at(22, "Conference String Correct Now Y/n"))
            s.type("Y")

            s.wait_row(7, at(25, "Editing SYSOP Conference String"))
            s.wait_row(10, at(25, "Current Sysop Conference String"))
            self.assertEqual(s.row(13), at(20, "XXX"))  # the record's, not the callers'
            self.assertEqual(s.row(16), at(16, "Is this the correct Sysop conference string y/N"))
            s.type("N")
            s.wait_row(19, at(24, "Enter New Sysop Conference String"))
            s.keys("Enter")
            s.wait_row(24, at(22, "Conference String Correct Now Y/n"))
            s.type("y")
            s.wait_row(6, at(24, "Editing USER Question number 0"))
            s.type(accept_questions_keys() + "y")
            self.assertEqual(s.wait_exit(), 0)
            after = s.settings()
        expected = bytearray(before)
        expected[2:5] = b"\x02XX"  # the leftovers after the text stay
        expected[44] = 0
        expected[85] = ord("Y")
        self.assertEqual(after, bytes(expected))
        values = board_fixture.read_reg_settings(after)
        self.assertEqual((values["UserConf"], values["SysopConf"]), ("XX", ""))


if __name__ == "__main__":
    unittest.main()
