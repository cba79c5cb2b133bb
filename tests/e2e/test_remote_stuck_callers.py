"""Callers who hold the line: a Ctrl-S in a long display followed by silence, or a caller who
stops reading, still end by the time limit or the keyboard time-out with the door's own
log-off; a slow reader gets the display whole; a 10 KB paste at a question loses nothing."""

import itertools
import subprocess
import time
import unittest

from regdoor_harness import (answers_block, clock_after, event_line, logged_off, logoff_log,
                             needs_door, questions)
from remote_harness import BIOS_DRIVER, OWN_DRIVER, REMOTE_READY, RemoteRun, remote_board

QUESTIONS = ("What is your REAL name?", "What city do you live in?")
DRIVERS, WIRINGS = (OWN_DRIVER, BIOS_DRIVER), ("fd", "telnet")
# Bytes 255 and 254 on every line: a telnet line doubles the first, also when the queue is full.
LINES = 1500
LONG_FILE = b"".join(b"Line %05d \xff\xfe of the long display file, in order.\r\n" % n
                     for n in range(LINES))
LAST_LINE = b"Line %05d" % (LINES - 1)
RATE = 20            # the faked clock's speed: a minute in 3 s
LOGOFF_MINUTES = (1, 2)  # the fast clock may carry the log-off into the next minute
ENDS = (  # caller-log line, PCBOARD.SYS TimeLimit, PCBOARD.DAT KeyboardTimeout (minutes)
    ("Keyboard Time Expired!", 60, 1),
    ("Time Limit Exceeded!", 1, 5),
)
END_BOUND = 60       # seconds for a held call to end
PASTE = "".join(f"<{n:04d}>" for n in range(1700))  # 10,200 printable bytes
ANSWER_MAX = 78      # the answer line's length
REFUSED = b"\a\x18\b \b"  # the line editor's answer to a key past the end
needs_remote = unittest.skipUnless(REMOTE_READY, "build/regdoor or faketime is missing")


def long_display_board(test, driver, time_limit=60, keyboard_timeout=5):
    board = remote_board(test, driver=driver, pcboard_sys={"TimeLimit": time_limit},
                         pcboard_dat={"KeyboardTimeout": keyboard_timeout},
                         users=[{"SecurityLevel": 10, "ExpirationDate": "000000"}],
                         door_config={"PreQuestionsFile": "D:\\DOOR\\LONG"},
                         settings={"Questions": questions(*QUESTIONS), "LogAnswers": "N"})
    (board.door_dir / "LONG").write_bytes(LONG_FILE)
    return board


def cases():
    return itertools.product(DRIVERS, WIRINGS)


def ctrl_s_then_silence(run, driver):
    """Sends Ctrl-S and nothing more, reading on; whether the display stays held."""
    run.caller.send(b"\x13")
    code = run.wait_exit(timeout=END_BOUND)
    # Only the door's own driver holds output at a Ctrl-S; the BIOS path has no flow
    # control, so there the file runs on and the call ends at the first question.
    return code, driver == OWN_DRIVER


def stop_reading(run, driver):
    """Never reads again with the line open; the display cannot have reached its end."""
    try:
        code = run.process.wait(timeout=END_BOUND)
    except subprocess.TimeoutExpired:
        raise AssertionError("the door did not end while the caller read nothing") from None
    return code, True


@needs_door
@needs_remote
class StuckCallers(unittest.TestCase):
    def held_call_ends(self, hold):
        for (reason, limit, timeout), (driver, wiring) in itertools.product(ENDS, cases()):
            with self.subTest(end=reason, driver=driver, wiring=wiring):
                board = long_display_board(self, driver, limit, timeout)
                sys_before, users_before = board.pcboard_sys.read_bytes(), board.users.read_bytes()
                # Little room between the two ends, so that the line fills fast.
                run = RemoteRun(self, board, wiring=wiring, rate=RATE, small_buffers=True)
                run.caller.wait_for(b"Line 00100")
                code, held = hold(run, driver)
                self.assertEqual(code, 0)
                got = run.caller.read_to_end(timeout=30)
                if held:
                    self.assertNotIn(LAST_LINE, got)
                # The questionnaire opens once the display is over: at the end of a held
                # call; where the display ran on, at the latest then.
                clocks = LOGOFF_MINUTES if held else (0, *LOGOFF_MINUTES)
                self.assertIn(board.answers.read_bytes(), [answers_block(
                    "SAMPLE ONE", [(question, "") for question in QUESTIONS],
                    clock=clock_after(m)) for m in clocks])
                self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)
                outcomes = [(logged_off(users_before, m), event_line(reason) + logoff_log(m))
                            for m in LOGOFF_MINUTES]
                self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes()),
                              outcomes)

    def test_ctrl_s_and_silence_in_a_long_display_end_by_the_time_out_or_limit(self):
        self.held_call_ends(ctrl_s_then_silence)

    def test_a_caller_who_stops_reading_ends_by_the_time_out_or_limit(self):
        self.held_call_ends(stop_reading)

    def test_a_slow_reader_gets_the_whole_display_in_order(self):
        for driver, wiring in cases():
            with self.subTest(driver=driver, wiring=wiring):
                board = long_display_board(self, driver)
                run = RemoteRun(self, board, wiring=wiring, small_buffers=True)
                caller = run.caller
                deadline = time.monotonic() + 120
                while caller.received.find(QUESTIONS[0].encode()) < 0:
                    self.assertLess(time.monotonic(), deadline, "the file never ended")
                    self.assertTrue(caller.read_some(5, limit=300), "the door hung up")
                    time.sleep(0.005)
                self.assertIn(LONG_FILE, bytes(caller.received))
                self.assertEqual(caller.received.count(b"Line 00000"), 1)
                caller.answer(QUESTIONS[0], "Ann Able")
                caller.answer(QUESTIONS[1], "Springfield")
                caller.answer("(Enter)=no?", "")
                self.assertEqual(run.wait_exit(), 0)
                # A slow run may carry the questionnaire into the next minute.
                self.assertIn(board.answers.read_bytes(), [answers_block(
                    "SAMPLE ONE", list(zip(QUESTIONS, ("Ann Able", "Springfield"))),
                    clock=clock_after(m)) for m in (0, 1)])

    def test_a_10_kb_paste_at_a_question_loses_no_key(self):
        for driver, wiring in cases():
            with self.subTest(driver=driver, wiring=wiring):
                board = remote_board(self, driver=driver, settings={
                    "Questions": questions(*QUESTIONS), "LogAnswers": "N"})
                run = RemoteRun(self, board, wiring=wiring)
                caller = run.caller
                caller.wait_for(QUESTIONS[0])
                mark = len(caller.received)
                caller.send(PASTE + "\r")
                got = caller.wait_for(QUESTIONS[1], timeout=30, start=mark)
                echo = got[mark:got.index(QUESTIONS[1].encode(), mark)]
                # The first keys fill the answer; every later one is refused, none lost.
                self.assertIn(PASTE[:ANSWER_MAX].encode() + REFUSED, echo)
                self.assertEqual(echo.count(REFUSED), len(PASTE) - ANSWER_MAX)
                caller.answer(QUESTIONS[1], "Springfield")
                caller.answer("(Enter)=no?", "")
                self.assertEqual(run.wait_exit(timeout=30), 0)
                self.assertEqual(board.answers.read_bytes(), answers_block(
                    "SAMPLE ONE", list(zip(QUESTIONS, (PASTE[:ANSWER_MAX], "Springfield")))))


if __name__ == "__main__":
    unittest.main()
