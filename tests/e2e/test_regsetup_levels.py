"""The levels and credits editor: values stored as their low bits, amounts in 17 columns,
the working value kept across a "no", a word that is no number asked for again."""

import unittest

from regsetup_session import (Regsetup, TITLE_ROW_12, accept_questions_keys, at, board_fixture,
                              mbf_as_saved)

CHANGE_SETTING = "Do you wish to change this setting y/N  "
CHANGE_LEVEL = "Do you want to change this level y/N  "
CHANGE_AMOUNT = "Do you want to change this amount y/N  "
CORRECT = "Is this correct y/N "


class LevelsAndCredits(unittest.TestCase):
    def confirm_loop(self, s, current, change, prompt, typed, result):
        """One pass: the current value, 'y', the typed number, the result shown."""
        s.wait_row(18, current)
        s.wait_row(20, at(change[0], change[1].rstrip()))
        self.assertEqual(s.cursor(), (change[0] + len(change[1]), 20))  # trailing blanks
        s.type("y")
        s.wait_row(21, at(prompt[0], prompt[1].rstrip()))
        self.assertEqual(s.cursor(), (prompt[0] + len(prompt[1]), 21))
        s.line(typed)
        s.wait_row(23, at(30, result))
        s.wait_row(24, at(29, CORRECT.rstrip()))
        self.assertEqual(s.cursor(), (29 + len(CORRECT), 24))

    def test_levels_counts_and_amounts_as_stored(self):
        before = bytes(board_fixture.build_reg_settings())
        with Regsetup(before) as s:
            s.wait_row(12, TITLE_ROW_12)
            s.wait_row(8, at(18, "Setting Security Levels of Users and Sysops"))
            self.assertEqual(s.row(12), at(14, "What is your lowest fully registered security level?"))
            self.assertEqual(s.row(15), at(2, "during the nightly event or manually by opening this door."))
            prompt = (14, "What new value for lowest fully registered user ")
            self.confirm_loop(s, at(26, "Current Level is set at 15"), (20, CHANGE_SETTING),
                              prompt, "300", "Level is set at 44")
            # "n" keeps the typed value as the working one, not the record's.
            s.type("n")
            s.wait_row(18, at(26, "Current Level is set at 44"))
            self.assertEqual(s.row(21), "")
            s.keys("Enter")  # not "y": the value is shown unchanged for confirmation
            s.wait_row(23, at(30, "Level is set at 44"))
            s.type("y")

            s.wait_row(12, at(20, "What level do you wish to assign users?"))
            self.confirm_loop(s, at(23, "Current User level is set at 80"), (21, CHANGE_LEVEL),
                              (21, "What new level do you want to use "), "  -1 and more",
                              "Level is set at 255")
            s.type("y")
            s.wait_row(12, at(20, "What level do you wish to assign Sysops?"))
            self.assertEqual(s.row(2).strip()[:3], "TVN")  # the header stays up to here
            s.wait_row(18, at(23, "Current Sysop level is set at 95"))
            s.type("ny")

            s.wait_row(12, at(20, "What number of uploads do you wish to credit user?"))
            self.assertEqual(s.row(2), "")  # from the counts on, no header
            self.confirm_loop(s, at(23, "File credit set at 0"), (21, CHANGE_AMOUNT),
                              (21, "How many files credits to use? "), "40000",
                              "File credits set at -25536")
            s.type("y")

            # A word that is no number is wiped and asked for again on the same row; an
            # empty line is typed on past.
            s.wait_row(12, at(20, "What number of downloads do you wish to debit to user?"))
            s.wait_row(18, at(23, "File debit set at 0"))
            s.type("y")
            prompt = "How many file debits to use? "
            s.wait_row(21, at(21, prompt.rstrip()))
            s.line("12x")
            s.wait_row(21, at(21, prompt.rstrip()))
            self.assertEqual(s.cursor(), (21 + len(prompt), 21))
            self.assertEqual(s.row(22), "")
            s.keys("Enter")
            s.wait_for(lambda screen: s.cursor() == (1, 22), "the next row")
            s.line("7")
            s.wait_row(23, at(30, "File debits set at 7"))
            s.type("y")

            # 62 characters from column 20 reach past column 80: the "?" wraps.
            s.wait_row(12, at(20, "What number of daily download bytes do you wish to debit user"))
            self.assertEqual(s.row(13), "?")
            self.confirm_loop(s, at(23, "Byte debit set at  0.0000000000E+00"), (21, CHANGE_AMOUNT),
                              (21, "How many byte debits to use? "), "1500000",
                              "Byte debits set at  1.5000000000E+06")
            s.type("y")
            s.wait_row(12, at(20, "What number of total download bytes do you wish to debit user"))
            self.assertEqual(s.row(13), "?")
            self.confirm_loop(s, at(23, "Byte debit set at  0.0000000000E+00"), (21, CHANGE_AMOUNT),
                              (21, "How many byte debits to use? "), "-2.5e-1",
                              "Byte debits set at -2.5000000000E-01")
            s.type("y")
            s.wait_row(12, at(20, "What number of total upload bytes do you wish to credit user?"))
            self.confirm_loop(s, at(23, "Byte credit set at  0.0000000000E+00"), (21, CHANGE_AMOUNT),
                              (21, "How many bytes credit to use? "), "1e6",
                              "Byte credits set at  1.0000000000E+06")
            s.type("y")

            s.wait_row(7, at(25, "Editing User Conference String"))
            s.type("yy" + accept_questions_keys() + "y")
            self.assertEqual(s.wait_exit(), 0)
            after = s.settings()
        expected = bytearray(before)
        expected[0] = 44
        expected[1] = 255
        expected[86:88] = (-25536).to_bytes(2, "little", signed=True)
        expected[88:90] = (7).to_bytes(2, "little")
        expected[90:98] = mbf_as_saved(1500000)
        expected[98:106] = mbf_as_saved(-0.25)
        expected[106:114] = mbf_as_saved(1000000)
        self.assertEqual(after, bytes(expected))


if __name__ == "__main__":
    unittest.main()
