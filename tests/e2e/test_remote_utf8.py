"""A caller whose terminal speaks UTF-8, on PC_COM1=fd:N,utf8 or telnet:N,utf8: a display
file with every byte value reaches him as UTF-8 glyphs with the controls kept, and what
he types is stored as PC characters. Without the suffix the same file goes out byte for
byte as it stands."""

import unittest

from regdoor_harness import answers_blocks, needs_door, questions
from remote_harness import BIOS_DRIVER, OWN_DRIVER, RemoteRun, needs_remote, remote_board

QUESTION = "What is your REAL name?"
# Every byte value on one line, but for those a display file gives a meaning of its own:
# LF (skipped), CR (the line's end), Ctrl-Z (the file's end) and @ (a macro).
LINE = bytes(b for b in range(256) if b not in b"\n\r\x1a@")
# The PC glyph of a byte at 80h and above, in UTF-8; below it every byte is itself.
AS_UTF8 = b"".join(bytes([b]) if b < 0x80 else bytes([b]).decode("cp437").encode()
                   for b in LINE)
TYPED = "Ann \u00bd\u20ac\u2588".encode() + b"\xff\r"  # the euro has no PC form, FF is no UTF-8
STORED = "Ann \u00bd\u2588"


@needs_door
@needs_remote
class Utf8Caller(unittest.TestCase):
    def call(self, wiring, driver, line_options):
        board = remote_board(self, driver=driver, graphics="Y",
                             door_config={"PreQuestionsFile": "D:\\DOOR\\ART"},
                             users=[{"UserName": "SAMPLE ONE", "SecurityLevel": 10}],
                             settings={"Questions": questions(QUESTION), "LogAnswers": "N"})
        (board.door_dir / "ART").write_bytes(LINE + b"\r\n")
        run = RemoteRun(self, board, wiring=wiring, line_options=line_options)
        run.caller.wait_for(QUESTION.encode())
        if line_options:
            # On telnet a data byte FF goes doubled.
            run.caller.send(TYPED.replace(b"\xff", b"\xff\xff") if wiring == "telnet" else TYPED)
            run.caller.answer("(Enter)=no?", "")
        else:
            run.caller.hang_up()
        self.assertEqual(run.wait_exit(), 0)
        return board, run.caller.received, run.clock

    def test_a_utf8_caller_reads_glyphs_and_his_answer_is_stored_in_pc_characters(self):
        for wiring, driver in (("fd", OWN_DRIVER), ("fd", BIOS_DRIVER), ("telnet", OWN_DRIVER)):
            with self.subTest(wiring=wiring, driver=driver):
                board, received, clock = self.call(wiring, driver, ",utf8")
                self.assertIn(AS_UTF8, received)
                self.assertIn(board.answers.read_bytes(),
                              answers_blocks("SAMPLE ONE", [(QUESTION, STORED)], clock.minutes()))

    def test_without_the_suffix_every_byte_goes_out_as_it_stands(self):
        _, received, _ = self.call("fd", OWN_DRIVER, "")
        self.assertIn(LINE, received)


if __name__ == "__main__":
    unittest.main()
