"""Callers who hold the line: a Ctrl-S in a long display followed by silence, or a caller who
stops reading, still end by the time limit or the keyboard time-out with the door's own
log-off, the time-out counted from when output stopped moving; a 10 KB paste at a question
loses nothing. (A slow reader's display is in
test_remote_flow.py.) The faked clock runs a minute in a second and a half while a held call
waits out its keyboard time-out, and in three for a time limit, which counts from the logon
and must leave time for the display to reach its hundredth line first; its minutes are read
off it."""

import itertools
import unittest

from regdoor_harness import (WAIT_OUT, answers_blocks, event_line, logged_off, logoff_log,
                             needs_door, questions)
from remote_harness import (BIOS_DRIVER, OWN_DRIVER, RemoteRun, long_display_board,
                            needs_remote, remote_board)
from waiting import wait_for_exit, wait_until

QUESTIONS = ("What is your REAL name?", "What city do you live in?")
DRIVERS, WIRINGS = (OWN_DRIVER, BIOS_DRIVER), ("fd", "telnet")
LINES = 1500
LAST_LINE = b"Line %05d" % (LINES - 1)
ENDS = (  # caller-log line, PCBOARD.SYS TimeLimit, PCBOARD.DAT KeyboardTimeout (minutes),
          # the faked clock's rate
    ("Keyboard Time Expired!", 60, 1, WAIT_OUT),
    ("Time Limit Exceeded!", 1, 5, WAIT_OUT // 2),
)
END_BOUND = 60       # seconds for a held call to end
PASTE = "".join(f"<{n:04d}>" for n in range(1700))  # 10,200 printable bytes
ANSWER_MAX = 78      # the answer line's length
REFUSED = b"\a\x18\b \b"  # the line editor's answer to a key past the end
LONG_FILE_LINES = 40000  # about 2 MB, far more than the line holds
STOP_AT = 20_000         # bytes the caller reads before it stops
# Seconds of the door's clock from the line's standing still to the call's end: the
# keyboard time-out's minute and the log-off after it (on the BIOS driver each piece of the
# farewell first waits out the BIOS's time-out), well short of the 2-minute limit.
STILL_TO_END = 60 + 20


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
    return wait_for_exit(run.process, "the door while the caller reads nothing", END_BOUND), True


class HeldCalls(unittest.TestCase):
    """A call held in a long display, each end with each driver and wiring; the classes
    below hold it their way."""

    def held_call_ends(self, hold):
        for (reason, limit, timeout, rate), (driver, wiring) in itertools.product(ENDS, cases()):
            with self.subTest(end=reason, driver=driver, wiring=wiring):
                board = long_display_board(self, LINES, QUESTIONS, driver=driver,
                                           pcboard_sys={"TimeLimit": limit},
                                           pcboard_dat={"KeyboardTimeout": timeout})
                sys_before, users_before = board.pcboard_sys.read_bytes(), board.users.read_bytes()
                # Little room between the two ends, so that the line fills fast.
                run = RemoteRun(self, board, wiring=wiring, rate=rate, small_buffers=True)
                run.caller.wait_for(b"Line 00100")
                code, held = hold(run, driver)
                self.assertEqual(code, 0)
                got = run.caller.read_to_end(timeout=30)
                if held:
                    self.assertNotIn(LAST_LINE, got)
                # The questionnaire opens once the display is over: at the end of a held
                # call, where the display ran on at the latest then.
                minutes = run.clock.minutes(least=1)
                self.assertIn(board.answers.read_bytes(), answers_blocks(
                    "SAMPLE ONE", [(question, "") for question in QUESTIONS],
                    minutes if held else run.clock.minutes()))
                self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)
                outcomes = [(logged_off(users_before, m), event_line(reason) + logoff_log(m))
                            for m in minutes]
                self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes()),
                              outcomes)



@needs_door
@needs_remote
class CtrlSThenSilence(HeldCalls):
    def test_ctrl_s_and_silence_in_a_long_display_end_by_the_time_out_or_limit(self):
        self.held_call_ends(ctrl_s_then_silence)


@needs_door
@needs_remote
class StoppedReading(HeldCalls):
    def test_a_caller_who_stops_reading_ends_by_the_time_out_or_limit(self):
        self.held_call_ends(stop_reading)


@needs_door
@needs_remote
class StoppedMidFile(unittest.TestCase):
    def test_a_caller_who_stops_reading_20_kb_into_a_long_file_times_out_from_there(self):
        for driver, wiring in cases():
            with self.subTest(driver=driver, wiring=wiring):
                board = long_display_board(self, LONG_FILE_LINES, QUESTIONS, driver=driver,
                                           pcboard_sys={"TimeLimit": 2},
                                           pcboard_dat={"KeyboardTimeout": 1})
                run = RemoteRun(self, board, wiring=wiring, rate=WAIT_OUT)
                caller = run.caller
                wait_until(lambda: caller.read_some(1, limit=STOP_AT - len(caller.raw))
                           and len(caller.raw) >= STOP_AT, "20 KB of the file",
                           give_up=caller.line_closed, every=0)
                still = caller.wait_full(run.clock)
                wait_for_exit(run.process, "the door while the caller reads nothing", END_BOUND)
                self.assertLessEqual(run.clock.seconds() - still, STILL_TO_END)
                self.assertIn(event_line("Keyboard Time Expired!"), board.caller_log.read_bytes())


@needs_door
@needs_remote
class LongPaste(unittest.TestCase):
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
                self.assertIn(board.answers.read_bytes(), answers_blocks(
                    "SAMPLE ONE", list(zip(QUESTIONS, (PASTE[:ANSWER_MAX], "Springfield"))),
                    run.clock.minutes()))


if __name__ == "__main__":
    unittest.main()
