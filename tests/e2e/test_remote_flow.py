"""Output at the caller's pace through a long display file: a caller who reads one byte at a
time gets every byte in order; Ctrl-S holds output and the next byte resumes it; Ctrl-K
stops the file; a 7-bit caller's bytes lose bit 7 (the door's own driver)."""

import time
import unittest

from regdoor_harness import answers_block, needs_door, questions
from remote_harness import BIOS_DRIVER, OWN_DRIVER, REMOTE_READY, RemoteRun, remote_board

QUESTION = "What is your REAL name?"
LINES = 1500
LONG_FILE = b"".join(b"Line %05d of the long display file, in order.\r\n" % n
                     for n in range(LINES))
needs_remote = unittest.skipUnless(REMOTE_READY, "build/regdoor or faketime is missing")


def long_file_run(test, driver, graphics="N"):
    board = remote_board(test, driver=driver, graphics=graphics,
                         door_config={"PreQuestionsFile": "D:\\DOOR\\LONG"},
                         settings={"Questions": questions(QUESTION), "LogAnswers": "N"})
    (board.door_dir / "LONG").write_bytes(LONG_FILE)
    return board, RemoteRun(test, board, small_buffers=True)


def finish(test, board, run, answer="Bo"):
    run.caller.answer(QUESTION, answer)
    run.caller.answer("(Enter)=no?", "")
    test.assertEqual(run.wait_exit(), 0)
    test.assertEqual(board.answers.read_bytes(), answers_block("SAMPLE ONE", [(QUESTION, answer)]))


@needs_door
@needs_remote
class CallerPace(unittest.TestCase):
    def test_a_caller_reading_one_byte_at_a_time_gets_every_byte_in_order(self):
        for driver in (OWN_DRIVER, BIOS_DRIVER):
            with self.subTest(driver=driver):
                board, run = long_file_run(self, driver)
                caller = run.caller
                deadline = time.monotonic() + 120
                while caller.received.find(QUESTION.encode()) < 0:
                    self.assertLess(time.monotonic(), deadline, "the file never ended")
                    self.assertTrue(caller.read_some(5, limit=1), "the door hung up")
                    if len(caller.received) % 64 == 0:
                        time.sleep(0.001)
                self.assertIn(LONG_FILE, bytes(caller.received))
                finish(self, board, run)

    def test_ctrl_s_holds_output_until_the_next_byte_which_is_no_key(self):
        board, run = long_file_run(self, OWN_DRIVER)
        caller = run.caller
        caller.wait_for(b"Line 00100")
        caller.send(b"\x13")
        caller.quiet_for(1.0)  # what was already on its way
        held_at = len(caller.received)
        self.assertEqual(caller.quiet_for(1.5), b"")
        self.assertLess(held_at, len(LONG_FILE))
        caller.send(b"x")
        caller.wait_for(QUESTION)
        self.assertIn(LONG_FILE, bytes(caller.received))
        finish(self, board, run)

    def test_ctrl_k_stops_the_display_file(self):
        board, run = long_file_run(self, OWN_DRIVER)
        caller = run.caller
        caller.wait_for(b"Line 00100")
        caller.send(b"\x0b")
        got = caller.wait_for(QUESTION)
        self.assertNotIn(b"Line %05d" % (LINES - 1), got)
        finish(self, board, run)

    def test_a_seven_bit_caller_loses_bit_seven(self):
        board = remote_board(self, driver=OWN_DRIVER, graphics="7",
                             settings={"Questions": questions(QUESTION), "LogAnswers": "N"})
        run = RemoteRun(self, board)
        run.caller.answer(QUESTION, b"\xc1nn \xc1\xe2le")
        run.caller.answer("(Enter)=no?", "")
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(board.answers.read_bytes(),
                         answers_block("SAMPLE ONE", [(QUESTION, "Ann Able")]))


if __name__ == "__main__":
    unittest.main()
