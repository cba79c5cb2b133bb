"""What the sysop types on a UTF-8 terminal is stored in the PC character set: regsetup
keeps "Café ½ █" as 43 61 66 82 20 AB 20 DB, refuses a character with no PC form, and
counts its 126-character limit in characters."""

import unittest

from regsetup_session import Regsetup, accept_levels_keys, at, board_fixture

TYPED = "Caf\u00e9 \u00bd \u2588"
STORED = bytes.fromhex("43 61 66 82 20 AB 20 DB")


class TypedCharacters(unittest.TestCase):
    def modify_question_zero(self, text):
        before = bytes(board_fixture.build_reg_settings())
        with Regsetup(before) as s:
            s.type(accept_levels_keys() + "yy")
            s.wait_row(6, at(24, "Editing USER Question number 0"))
            s.type("M")
            s.wait_row(12, "Replace:")
            s.line(text)
            s.wait_row(18, at(5, "Correct now Y/n"))
            shown = s.row(16)
            s.type("y")
            s.type("a" * 75)
            s.wait_row(7, at(15, "Do you want to write answers to the callers log? Y/N"))
            s.type("n")
            self.assertEqual(s.wait_exit(), 0)
            after = s.settings()
        length = after[114]
        return shown, after[115:115 + length]

    def test_a_typed_text_is_stored_one_pc_character_each(self):
        shown, stored = self.modify_question_zero(TYPED + "\u20ac!")  # the euro has no PC form
        self.assertEqual(stored, STORED + b"!")
        self.assertEqual(shown, TYPED + "!")

    def test_the_limit_counts_characters(self):
        shown, stored = self.modify_question_zero("\u00e9" * 130)
        self.assertEqual(stored, b"\x82" * 126)


if __name__ == "__main__":
    unittest.main()
