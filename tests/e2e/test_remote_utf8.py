"""A caller whose terminal speaks UTF-8, on PC_COM1=fd:N,utf8 or telnet:N,utf8: a display
file with every byte value reaches him as UTF-8 glyphs with the controls kept, and what
he types is stored as PC characters, accented letters included, and shows on his screen
as it is stored. Without the suffix the same file goes out byte for byte as it stands,
and the input filter drops accented letters as it always has."""

import re
import unittest

from regdoor_harness import answers_blocks, needs_door, questions
from remote_harness import BIOS_DRIVER, OWN_DRIVER, RemoteRun, needs_remote, remote_board

QUESTIONS = ("What is your REAL name?", "Your family name?", "Your town?")
# Every byte value on one line, but for those a display file gives a meaning of its own:
# LF (skipped), CR (the line's end), Ctrl-Z (the file's end) and @ (a macro).
LINE = bytes(b for b in range(256) if b not in b"\n\r\x1a@")
# The PC glyph of a byte at 80h and above, in UTF-8; below it every byte is itself.
AS_UTF8 = b"".join(bytes([b]) if b < 0x80 else bytes([b]).decode("cp437").encode()
                   for b in LINE)
# What the caller types for each question and what is stored: the euro has no PC form and
# only rings his bell, FF is no UTF-8 and is dropped, the letters are kept.
TYPED_UTF8 = ("Jose\u20acX".encode(), "M\u00fcller \u00bd\u2588".encode() + b"\xff",
              "S\u00e9ra".encode())
STORED_UTF8 = ("JoseX", "M\u00fcller \u00bd\u2588", "S\u00e9ra")
# On an 8-bit line he types PC characters; the filter drops 81h and 82h (u and e accented).
TYPED_RAW = tuple(text.encode("cp437") for text in STORED_UTF8)
STORED_RAW = ("JoseX", "Mller \u00bd\u2588", "Sra")
CONTROL_SEQUENCE = re.compile(r"\x1b\[[0-9;]*[A-Za-z]")


def shown(echo):
    """The line a terminal shows for the door's echo: BS moves back, BEL and CAN show
    nothing, colours and the cursor's place aside."""
    cells, column = [], 0
    for c in CONTROL_SEQUENCE.sub("", echo):
        if c == "\b":
            column = max(column - 1, 0)
        elif c not in "\a\x18":
            cells[column:column + 1] = [c]
            column += 1
    return "".join(cells).rstrip()


def echoes(received, encoding):
    """What the door echoed on the line after each question, up to the Enter."""
    text = bytes(received).decode(encoding, errors="replace")
    return [text[text.index(q) + len(q):].split("\r\n")[1] for q in QUESTIONS]


@needs_door
@needs_remote
class Utf8Caller(unittest.TestCase):
    def call(self, wiring, driver, line_options, typed):
        board = remote_board(self, driver=driver, graphics="Y",
                             door_config={"PreQuestionsFile": "D:\\DOOR\\ART"},
                             users=[{"UserName": "SAMPLE ONE", "SecurityLevel": 10}],
                             settings={"Questions": questions(*QUESTIONS), "LogAnswers": "N"})
        (board.door_dir / "ART").write_bytes(LINE + b"\r\n")
        run = RemoteRun(self, board, wiring=wiring, line_options=line_options)
        for question, answer in zip(QUESTIONS, typed):
            # On telnet a data byte FF goes doubled.
            run.caller.answer(question, answer.replace(b"\xff", b"\xff\xff")
                              if wiring == "telnet" else answer)
        run.caller.answer("(Enter)=no?", "")
        self.assertEqual(run.wait_exit(), 0)
        return board, run.caller.received, run.clock

    def check_stored_and_shown(self, board, received, clock, stored, encoding):
        self.assertIn(board.answers.read_bytes(),
                      answers_blocks("SAMPLE ONE", list(zip(QUESTIONS, stored)),
                                     clock.minutes()))
        self.assertEqual([shown(echo) for echo in echoes(received, encoding)], list(stored))

    def test_a_utf8_caller_reads_glyphs_and_his_answer_is_stored_in_pc_characters(self):
        for wiring, driver in (("fd", OWN_DRIVER), ("fd", BIOS_DRIVER), ("telnet", OWN_DRIVER),
                               ("telnet", BIOS_DRIVER)):
            with self.subTest(wiring=wiring, driver=driver):
                board, received, clock = self.call(wiring, driver, ",utf8", TYPED_UTF8)
                self.assertIn(AS_UTF8, received)
                self.check_stored_and_shown(board, received, clock, STORED_UTF8, "utf-8")

    def test_without_the_suffix_bytes_go_as_they_stand_and_the_filter_drops_accents(self):
        board, received, clock = self.call("fd", OWN_DRIVER, "", TYPED_RAW)
        self.assertIn(LINE, received)
        self.check_stored_and_shown(board, received, clock, STORED_RAW, "cp437")


if __name__ == "__main__":
    unittest.main()
