"""Accepting every value rewrites TVNREGIS.DAT with the bytes it held, except bytes 0 and 1
of the amounts and LogAnswers; keys the screens do not name change nothing."""

import unittest

from regsetup_session import (Regsetup, TITLE_ROW_12, accept_levels_keys, at,
                              accept_questions_keys, board_fixture, zero_amount_low_bytes)


def old_file():
    """A file written by hand: amounts with low bytes set, leftovers after the texts and
    100 bytes past the record."""
    image = board_fixture.build_reg_settings(
        FullLevel=20, UserLevel=70, SysopLevel=99, FileCredits=-3, FileDebits=12,
        DailyByteDebit=b"\x11\x22\x00\x00\x00\x00\x10\x95",
        TotalDownloadDebit=b"\x33\x44\x00\x00\x00\x00\x00\x81",
        TotalUploadCredit=b"\x55\x66\x00\x00\x00\x00\x40\x8a",
        UserConf="xX", SysopConf="X", Questions={0: "Name?", 50: "Sysop?"},
        tail=bytes(range(100)),
        patches={5: b"leftover", 47: b"more", 114 + 7: b"stale text", 85: b"Y"})
    return bytes(image)


class AcceptEverything(unittest.TestCase):
    def test_only_amount_low_bytes_and_log_answers_change_and_the_tail_stays(self):
        before = old_file()
        with Regsetup(before) as s:
            s.wait_row(12, TITLE_ROW_12)
            s.wait_row(18, at(26, "Current Level is set at 20"))
            # Function keys, cursor keys, Alt-keys and bytes above 127 are no answers, and
            # none of them may be taken for a letter (Right's scan code is an "M").
            s.keys("F1", "Right", "M-y", "Escape", "Enter")
            s.bytes(b"\xd9\xfe")
            s.type(accept_levels_keys())
            s.wait_row(7, at(25, "Editing User Conference String"))
            s.wait_row(13, at(20, "xX"))
            s.type("yy")
            s.wait_row(6, at(24, "Editing USER Question number 0"))
            self.assertEqual(s.row(8), at(5, "Name?"))
            s.keys("Right", "F8", "M-m", "M-b", "Enter", "Escape")
            s.bytes(b"\xc3\xa9")
            s.type(accept_questions_keys())
            s.wait_row(7, at(15, "Do you want to write answers to the callers log? Y/N"))
            s.keys("Enter", "Escape", "F10", "M-n")
            s.type("n")
            s.wait_row(12, TITLE_ROW_12)
            self.assertEqual(s.wait_exit(), 0)
            after = s.settings()
        expected = zero_amount_low_bytes(before)
        expected[85] = ord("N")
        self.assertEqual(len(after), len(before))
        self.assertEqual(after, bytes(expected))


if __name__ == "__main__":
    unittest.main()
