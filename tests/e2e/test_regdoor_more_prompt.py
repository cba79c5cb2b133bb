"""The pre-questions display file of a caller whose page length is 11: the More prompt
after each page, answered N, NS or Enter; the questionnaire goes on after it."""

import re
import unittest

from regdoor_harness import (DoorRun, START_TIME, answers_blocks, make_board, needs_door,
                             questions)

QUESTION = "What is your REAL name?"
PROMPT = " left) More: (Enter) or (Y)es, (N)o, (NS)non-stop?"  # after the minutes left
LINES = 30
# The clear screen of the first line starts the count afresh, so a page is 11 lines.
DISPLAY_FILE = b"\x1b[2J\r\n" + b"".join(b"Line %02d\r\n" % n for n in range(1, LINES + 1))
CASES = (
    # answers at the prompts, the last line of the file shown
    (["n"], 11),
    (["ns"], LINES),
    (["", "N"], 22),
)


def line(n):
    return f"Line {n:02d}"


@needs_door
class MorePrompt(unittest.TestCase):
    def test_answers_at_the_more_prompt(self):
        for answers, last in CASES:
            with self.subTest(answers=answers):
                self.run_case(answers, last)

    def run_case(self, answers, last):
        # An ANSI caller: the title screen is drawn with cursor moves, not counted lines.
        sys_fields = {"ConnectSpeed": "Local", "Graphics": "Y", "TimeLimit": 60,
                      "LogonTime": START_TIME, "LogonMinute": 12 * 60}
        board = make_board(self, pcboard_sys=sys_fields, users=[{"PageLength": 11}],
                           door_config={"PreQuestionsFile": "PRE"},
                           settings={"Questions": questions(QUESTION), "LogAnswers": "N"})
        (board.door_dir / "PRE").write_bytes(DISPLAY_FILE)
        # The capture file keeps what the door showed after the questions clear the screen.
        run = DoorRun(self, board, env={"VELDEBUG": "on"}).start()
        for page, answer in enumerate(answers, 1):
            run.wait_for(line(11 * page))
            screen = run.wait_for(PROMPT)
            left = "|".join(str(60 - m) for m in run.clock.minutes())
            self.assertRegex(screen, rf"\(({left}){re.escape(PROMPT)}")
            self.assertNotIn(line(11 * page + 1), screen)
            run.type(answer)
        run.answer(QUESTION, "Ann")
        run.answer("(Enter)=no?", "")
        self.assertEqual(run.wait_exit(), 0)

        capture = (board.door_dir / "DEBUG.OUT").read_bytes()
        shown = [n for n in range(1, LINES + 1) if b"%s\r\n" % line(n).encode() in capture]
        self.assertEqual(shown, list(range(1, last + 1)))
        self.assertEqual(capture.count(b"More:"), len(answers))
        self.assertIn(board.answers.read_bytes(),
                      answers_blocks("SAMPLE ONE", [(QUESTION, "Ann")], run.clock.minutes()))


if __name__ == "__main__":
    unittest.main()
