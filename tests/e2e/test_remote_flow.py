"""Output at the caller's pace through a long display file: a slow reader (one byte at a
time, or a few hundred) gets every byte in order, once, with either driver and on either
wiring; Ctrl-S holds output and the next byte resumes it; Ctrl-K stops the file; a 7-bit
caller's bytes lose bit 7 (the door's own driver)."""

import itertools
import unittest

from regdoor_harness import answers_blocks, needs_door, questions
from remote_harness import (BIOS_DRIVER, OWN_DRIVER, RemoteRun, long_display,
                            long_display_board, needs_remote, remote_board)
from waiting import wait_until

QUESTIONS = ("What is your REAL name?", "What city do you live in?")
ANSWERS = ("Ann Able", "Springfield")
LINES = 1500
LONG_FILE = long_display(LINES)
# Slow readers: driver, wiring, the most bytes taken at a time, the pause after each take.
READERS = ([(driver, "fd", 1, 0) for driver in (OWN_DRIVER, BIOS_DRIVER)]
           + [(driver, wiring, 300, 0.005)
              for driver, wiring in itertools.product((OWN_DRIVER, BIOS_DRIVER), ("fd", "telnet"))])


def long_file_run(test, driver, wiring="fd"):
    board = long_display_board(test, LINES, QUESTIONS, driver=driver)
    return board, RemoteRun(test, board, wiring=wiring, small_buffers=True)


def finish(test, board, run):
    for question, answer in zip(QUESTIONS, ANSWERS):
        run.caller.answer(question, answer)
    run.caller.answer("(Enter)=no?", "")
    test.assertEqual(run.wait_exit(), 0)
    test.assertIn(board.answers.read_bytes(), answers_blocks(
        "SAMPLE ONE", list(zip(QUESTIONS, ANSWERS)), run.clock.minutes()))


@needs_door
@needs_remote
class SlowReaders(unittest.TestCase):
    def test_a_slow_reader_gets_the_whole_display_in_order(self):
        for driver, wiring, size, pause in READERS:
            with self.subTest(driver=driver, wiring=wiring, bytes_at_a_time=size):
                board, run = long_file_run(self, driver, wiring)
                caller = run.caller
                question = QUESTIONS[0].encode()

                def read_a_little():
                    looked_at = max(0, len(caller.received) - len(question))
                    self.assertTrue(caller.read_some(5, limit=size), "the door hung up")
                    return caller.received.find(question, looked_at) >= 0
                wait_until(read_a_little, "the end of the file", timeout=120,
                           state=lambda: bytes(caller.received[-200:]), every=pause)
                self.assertIn(LONG_FILE, bytes(caller.received))
                self.assertEqual(caller.received.count(b"Line 00000"), 1)
                finish(self, board, run)


@needs_door
@needs_remote
class CallerPace(unittest.TestCase):
    def test_ctrl_s_holds_output_until_the_next_byte_which_is_no_key(self):
        board, run = long_file_run(self, OWN_DRIVER)
        caller = run.caller
        caller.wait_for(b"Line 00100")
        run.hold_output()
        held_at = len(caller.received)
        self.assertEqual(caller.quiet_for(run.clock.real_seconds(15)), b"")
        self.assertLess(held_at, len(LONG_FILE))
        caller.send(b"x")
        caller.wait_for(QUESTIONS[0])
        self.assertIn(LONG_FILE, bytes(caller.received))
        finish(self, board, run)

    def test_ctrl_k_stops_the_display_file(self):
        board, run = long_file_run(self, OWN_DRIVER)
        caller = run.caller
        caller.wait_for(b"Line 00100")
        caller.send(b"\x0b")
        got = caller.wait_for(QUESTIONS[0])
        self.assertNotIn(b"Line %05d" % (LINES - 1), got)
        finish(self, board, run)

    def test_a_seven_bit_caller_loses_bit_seven(self):
        board = remote_board(self, driver=OWN_DRIVER, graphics="7",
                             settings={"Questions": questions(QUESTIONS[0]), "LogAnswers": "N"})
        run = RemoteRun(self, board)
        run.caller.answer(QUESTIONS[0], b"\xc1nn \xc1\xe2le")
        run.caller.answer("(Enter)=no?", "")
        self.assertEqual(run.wait_exit(), 0)
        self.assertIn(board.answers.read_bytes(), answers_blocks(
            "SAMPLE ONE", [(QUESTIONS[0], "Ann Able")], run.clock.minutes()))


if __name__ == "__main__":
    unittest.main()
