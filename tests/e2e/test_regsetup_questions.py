"""The question editor: accept, modify (126 characters at most, the last typed text wins),
blank all to the end of a group, and the sysop phrase that cannot be blanked. What the
sysop types on a UTF-8 terminal is stored in the PC character set: "Café ½ █" as
43 61 66 82 20 AB 20 DB, a character with no PC form refused, the 126-character limit
counted in characters."""

import unittest

from regsetup_session import Regsetup, accept_levels_keys, at, board_fixture

CHOICES = at(17, "[A]ccept, [B]lank all questions to end, [M]odify current")
TYPED = "Caf\u00e9 \u00bd \u2588"
STORED = bytes.fromhex("43 61 66 82 20 AB 20 DB")


class Modifying(unittest.TestCase):
    def modify(self, s, old_text, first, second=None):
        """Modify: the first text typed; when a second is given, "n" and then the second.
        The new text as the editor shows it before it is confirmed."""
        s.wait_row(12, "Replace:")
        self.assertEqual(s.screen()[12:16], [old_text, "", "With:", ""])
        self.assertEqual(s.cursor(), (1, 16))
        s.line(first)
        s.wait_row(18, at(5, "Correct now Y/n"))
        self.assertEqual(s.cursor(), (5 + 16, 18))
        if second is not None:
            s.type("n")
            s.wait_for(lambda screen: screen[17] == "" and screen[12] == old_text, "Replace again")
            s.line(second)
            s.wait_row(18, at(5, "Correct now Y/n"))
        shown = s.row(16)
        s.type("y")
        return shown


class Questions(Modifying):
    def test_modify_blank_all_at_ten_and_the_phrase_after_blanked_sysop_questions(self):
        before = bytes(board_fixture.build_reg_settings(patches={114 + 2 * 256 + 40: b"old"}))
        long_text = "".join(chr(ord("a") + i % 26) for i in range(200))
        with Regsetup(before) as s:
            s.type(accept_levels_keys() + "yy")
            s.wait_row(6, at(24, "Editing USER Question number 0"))
            self.assertEqual(s.row(8), at(5, "What is your REAL name?"))
            self.assertEqual(s.row(10), CHOICES)
            s.type("M")
            self.modify(s, "What is your REAL name?", "first try", "Your name?")
            s.wait_row(6, at(24, "Editing USER Question number 1"))
            s.type("m")
            self.modify(s, "What is your true age?", long_text)
            s.wait_row(6, at(24, "Editing USER Question number 2"))
            s.type("m")
            self.modify(s, "What is your home phone number?", "")
            s.type("A" + "a" * 6)  # 3 to 9
            s.wait_row(6, at(24, "Editing USER Question number 10"))
            s.type("b")
            s.wait_row(6, at(24, "Editing SYSOP Question number 1"))
            self.assertEqual(s.row(8), at(5, "What is your boards name?"))
            s.type("B")
            s.wait_row(6, at(2, "Editing phrase to ask user if he/she is a SYSOP, answer will be Yes/No"))
            self.assertEqual(s.cursor()[1], 10)
            self.assertEqual(s.row(8), at(5, "Are you currently the operator of a Computer Bulletin Board?"))
            self.assertEqual(s.row(10), at(17, "[A]ccept   or    [M]odify"))
            self.assertEqual(s.cursor(), (17 + 26, 10))
            s.type("bB")  # no blank-all at the phrase
            s.type("m")
            self.modify(s, "Are you currently the operator of a Computer Bulletin Board?",
                        "Do you run a board?")
            s.wait_row(7, at(15, "Do you want to write answers to the callers log? Y/N"))
            s.type("y")
            self.assertEqual(s.wait_exit(), 0)
            after = s.settings()
        questions = list(board_fixture.DEFAULT_QUESTIONS)
        questions[0] = "Your name?"
        questions[1] = long_text[:126]
        questions[2] = ""
        questions[10:50] = ["Blank"] * 40
        questions[51:76] = ["Blank"] * 25
        questions[50] = "Do you run a board?"
        values = board_fixture.read_reg_settings(after)
        self.assertEqual(values["Questions"], questions)
        # Only the counted characters are written: what followed a text stays.
        expected = bytearray(before)
        for index, text in enumerate(questions):
            offset = 114 + index * 256
            data = text.encode("cp437")
            expected[offset:offset + 1 + len(data)] = bytes([len(data)]) + data
        expected[85] = ord("Y")
        self.assertEqual(after, bytes(expected))


class TypedCharacters(Modifying):
    def modify_question_zero(self, text):
        """Question 0 modified to text, the rest accepted: the text as shown, and as
        stored."""
        before = bytes(board_fixture.build_reg_settings())
        with Regsetup(before) as s:
            s.type(accept_levels_keys() + "yy")
            s.wait_row(6, at(24, "Editing USER Question number 0"))
            s.type("M")
            shown = self.modify(s, "What is your REAL name?", text)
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
