"""The sysop's keys that concern a caller on the line: a chat both ways, printer echo
dropping the caller's colours, answers fed from a file while the caller types, and the
sysop throwing the caller off during a display file. The sysop's console runs under tmux;
the caller is the far end of a socket on COM1."""

import re
import unittest

from caller_line import ConsoleCall
from regdoor_harness import (answers_blocks, event_line, logged_off, logoff_log, needs_door,
                             questions, timed_events)
from remote_harness import needs_remote, remote_board
from sysop_console import wait_status

QUESTIONS = ("What is your REAL name?", "What city do you live in?")
GREEN, WHITE = b"\x1b[1;32m", b"\x1b[1;37m"  # the sysop's and the caller's chat colours
COLOUR = re.compile(rb"\x1b\[[0-9;]*m")
ANSWER_FIELD = b"\x1b[12;5f\x1b[37;40m"  # an ANSI caller's prompt ends at the answer's place


def caller_board(test, graphics="Y", **options):
    """A remote ANSI caller SAMPLE ONE who is asked the two questions."""
    options.setdefault("settings", {"Questions": questions(*QUESTIONS), "LogAnswers": "N"})
    return remote_board(test, graphics=graphics, **options)


def call(test, board):
    """The call, once the caller has been asked the first question."""
    line = ConsoleCall(test, board)
    got = line.caller.wait_for(QUESTIONS[0])
    line.caller.wait_for(ANSWER_FIELD, start=got.index(QUESTIONS[0].encode()))  # the whole prompt
    line.run.wait_for(QUESTIONS[0])
    return line


@needs_door
@needs_remote
class SysopWithCaller(unittest.TestCase):
    def test_chat_both_ways_in_the_colours_of_their_origin(self):
        board = caller_board(self)
        (board.door_dir / "VELCHAT").write_bytes(b"The sysop wants a word.\r\n")
        line = call(self, board)
        caller, run = line.caller, line.run
        run.keys("F10")
        caller.wait_for("The sysop wants a word.")
        wait_status(run, "7 (Home)=Help")
        mark = len(caller.received)
        caller.send(b"\x1bhi there")  # the caller's Esc does not end the chat
        run.wait_for("hi there")
        run.type("yo", enter=False)
        caller.wait_for(b"yo", start=mark)
        caller.send(b"\x1b!")
        transcript = WHITE + b"hi there" + GREEN + b"yo" + WHITE + b"!"
        caller.wait_for(transcript, start=mark)
        self.assertTrue(caller.received.startswith(transcript, mark), caller.received[mark:])
        run.wait_for("hi thereyo!")  # the sysop's side
        wait_status(run, "7 (Home)=Help")
        run.keys("Escape")
        caller.wait_for("Sysop CHAT ended at ", start=mark)
        caller.answer(QUESTIONS[0], "Ann Able")
        caller.answer(QUESTIONS[1], "Springfield")
        caller.answer("(Enter)=no?", "")
        self.assertEqual(line.wait_exit(), 0)
        minutes = run.clock.minutes()
        self.assertIn(board.caller_log.read_bytes(),
                      timed_events("Sysop CHAT active", "Sysop CHAT ended", minutes))
        self.assertIn(board.answers.read_bytes(), answers_blocks(
            "SAMPLE ONE", list(zip(QUESTIONS, ("Ann Able", "Springfield"))), minutes))

    def test_chat_wraps_words_and_long_runs_at_the_right_edge(self):
        board = caller_board(self)
        line = call(self, board)
        caller, run = line.caller, line.run
        run.keys("F10")
        got = caller.wait_for("Sysop CHAT active at ")
        caller.wait_for("\r\n", start=got.index(b"Sysop CHAT active at "))  # the whole line
        wait_status(run, "7 (Home)=Help")
        # Each case on a line of its own: what is typed, what the caller gets back. A new
        # word begun beyond column 68 wraps, as does any character beyond column 78.
        cases = [(b"a" * 66 + b" w", b"a" * 66 + b" w"),
                 (b"b" * 67 + b" w", b"b" * 67 + b" \r\nw"),
                 (b"c" * 78 + b"d", b"c" * 78 + b"\r\nd"),
                 (b"e" * 77 + b"  f", b"e" * 77 + b" \r\nf")]
        for typed, echoed in cases:
            with self.subTest(typed=typed[:1] * 3):
                mark = len(caller.received)
                caller.send(b"\r" + typed)
                caller.wait_for(echoed, start=mark)
                self.assertEqual(COLOUR.sub(b"", caller.received[mark:]), b"\r\n" + echoed)
        screen = run.wait_for("f")
        rows = screen.splitlines()
        self.assertIn("b" * 67, rows)
        self.assertIn("w", rows)
        self.assertIn("c" * 78, rows)
        self.assertIn("d", rows)
        run.keys("Escape")
        caller.wait_for("Sysop CHAT ended at ")

    def test_alt_p_drops_ansi_for_the_rest_of_the_call(self):
        board = caller_board(self)
        sys_before = board.pcboard_sys.read_bytes()
        line = call(self, board)
        caller, run = line.caller, line.run
        self.assertRegex(bytes(caller.received), COLOUR)
        run.keys("M-p")
        wait_status(run, "()P")
        run.keys("M-p")  # printing off again gives no colour back
        wait_status(run, "() ")
        mark = len(caller.received)
        caller.answer(QUESTIONS[0], "Ann Able")
        caller.answer(QUESTIONS[1], "Springfield")
        caller.answer("(Enter)=no?", "")
        self.assertEqual(line.wait_exit(), 0)
        rest = bytes(caller.received[mark:])
        self.assertIn(b"Springfield", rest)
        # Only the closing screen's clear-screen, which every caller gets, is left.
        self.assertEqual(re.findall(rb"\x1b.", rest), [b"\x1b["])
        self.assertIn(b"\x1b[2J\r\n             Thanks for using", rest)
        self.assertEqual(board.pcboard_sys.read_bytes(),
                         sys_before[:11] + b"N" + sys_before[12:])

    def test_alt_i_answers_come_from_the_file_not_the_caller(self):
        board = caller_board(self)
        (board.door_dir / "KEYS.TXT").write_bytes(b"From A File\r")
        line = call(self, board)
        caller, run = line.caller, line.run
        run.keys("M-i")
        caller.wait_for("(Enter)=none? ")
        mark = len(caller.received)
        caller.type_line("Caller Words")  # waits until the sysop has answered
        caller.wait_read()
        run.type("keys.txt")
        caller.wait_for(QUESTIONS[1], start=mark)
        caller.answer("(Enter)=no?", "")
        self.assertEqual(line.wait_exit(), 0)
        self.assertTrue(caller.received.startswith(b"keys.txt", mark), caller.received[mark:])
        self.assertIn(board.answers.read_bytes(), answers_blocks(
            "SAMPLE ONE", list(zip(QUESTIONS, ("From A File", "Caller Words"))),
            run.clock.minutes()))

    def test_f8_during_a_display_file_logs_the_caller_off_with_veldump(self):
        board = caller_board(self, door_config={"PreQuestionsFile": "LONG"},
                             users=[{"PageLength": 11}])
        (board.door_dir / "LONG").write_bytes(
            b"".join(b"line %d\r\n" % n for n in range(1, 40)))
        (board.door_dir / "VELDUMP").write_bytes(b"Bye now.\r\n")
        sys_before, users_before = board.pcboard_sys.read_bytes(), board.users.read_bytes()
        line = ConsoleCall(self, board)
        line.caller.wait_for("(NS)non-stop? ")
        line.run.keys("F8")
        self.assertEqual(line.wait_exit(), 0)
        got = COLOUR.sub(b"", line.caller.received)
        self.assertIn(b"(60 left) More: (Enter) or (Y)es, (N)o, (NS)non-stop? Bye now.\r\n",
                      got)
        self.assertNotIn(b"line 11", got)
        # The disconnect is logged, not shown; the rest of the run waits for no answer, and
        # the door shows the minutes used and hangs up.
        minutes = line.run.clock.minutes()
        self.assertNotIn(b"Automatic Disconnect Completed!", got)
        used = "|".join(str(m + 1) for m in minutes).encode()
        self.assertRegex(got, rb"\r\nMinutes Used: (" + used + rb")\r\n\r\n$")
        self.assertIn(board.answers.read_bytes(),
                      answers_blocks("SAMPLE ONE", [(q, "") for q in QUESTIONS], minutes))
        self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)
        outcomes = [(logged_off(users_before, m),
                     event_line("Automatic Disconnect Completed!") + logoff_log(m))
                    for m in minutes]
        self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes()), outcomes)


if __name__ == "__main__":
    unittest.main()
