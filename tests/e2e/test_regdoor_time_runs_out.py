"""A call at the console whose time runs out inside the questionnaire: the caller stops
typing (the keyboard time-out of PCBOARD.DAT), the time limit is used up, or a scheduled
event cuts the limit and its time comes. No upgrade, empty answers for what was cut off,
and the door's own log-off; at an event, EVENT.SYS becomes EVENT.BAT for PCBoard. And a
call without a limit (32767 minutes, as boards write it, plus added time), which runs as
any other. The faked clock runs fast, a minute in a second and a half where the test only
waits it out (in three where the limit, counted from the logon, must leave time for the
question to be shown first); its minutes are read off it."""

import os
import time
import unittest
from dataclasses import dataclass, field

from regdoor_harness import (FAKETIME_READY, STARS, START_TIME, WAIT_OUT, DoorRun,
                             answers_blocks, bf, clock_after, event_line, log_line, logged_off,
                             logoff_log, make_board, needs_door, questions, upgraded)

QUESTIONS = ("What is your REAL name?", "What city do you live in?")
SESSION = {"ConnectSpeed": "Local", "LogonTime": START_TIME, "LogonMinute": 12 * 60,
           "FullName": "SAMPLE ONE"}
NOT_REGISTERED = [{"SecurityLevel": 10, "ExpirationDate": "000000"}]
EVENT_BATCH = b"@echo off\r\nbackup\r\n"
OLD_STAMP = time.mktime((2001, 1, 1, 0, 0, 0, 0, 0, -1))


@dataclass(frozen=True)
class RunOut:
    what: str
    reason: str                   # the caller-log line, also shown
    sys: dict                     # PCBOARD.SYS fields over the session's
    dat: dict = field(default_factory=dict)
    users: list | None = None
    questions: tuple = QUESTIONS  # asked; each answered empty
    rate: int = WAIT_OUT // 2     # the faked clock's: a limit counts from the logon


# In each case the time runs out a minute after the logon.
CASES = (
    RunOut("no key for the time-out", "Keyboard Time Expired!", {"TimeLimit": 60},
           {"KeyboardTimeout": 1}, rate=WAIT_OUT),  # counted from the question on
    RunOut("the time used up", "Time Limit Exceeded!", {"TimeLimit": 1}, users=NOT_REGISTERED),
)
# An hour allowed, the event a minute after the logon and no lead: the limit is cut to one
# minute, and at its end the event time itself has come.
EVENT = RunOut("the event's time", "Time Limit Exceeded!", {"TimeLimit": 60},
               {"EventActive": True, "EventTime": clock_after(1), "EventLeadMinutes": 0},
               questions=QUESTIONS[:1])


@needs_door
@unittest.skipUnless(FAKETIME_READY, "faketime is not installed")
class TimeRunsOut(unittest.TestCase):
    def run_out(self, case, more_log=lambda minutes: b"", prepare=lambda board: None):
        """The call of case, no key typed, to its end; more_log(minutes): the caller-log
        lines after the log-off's. The run and the board."""
        board = make_board(self, pcboard_sys={**SESSION, **case.sys}, pcboard_dat=case.dat,
                           users=case.users,
                           settings={"Questions": questions(*case.questions), "LogAnswers": "N"})
        prepare(board)
        sys_before, users_before = board.pcboard_sys.read_bytes(), board.users.read_bytes()
        run = DoorRun(self, board, rate=case.rate).start()
        run.wait_for(case.questions[0])
        self.assertEqual(run.wait_exit(), 0)

        self.assertIn(case.reason, run.terminal_output())
        self.assertIn(board.answers.read_bytes(), answers_blocks(
            "SAMPLE ONE", [(question, "") for question in case.questions], run.clock.minutes()))
        self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)
        # Not upgraded; only the daily accounting of the log-off changed the record.
        outcomes = [(logged_off(users_before, m),
                     event_line(case.reason) + logoff_log(m) + more_log(m))
                    for m in run.clock.minutes(least=1)]
        self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes()), outcomes)
        return run, board

    def test_the_call_ends_without_the_registration(self):
        for case in CASES:
            with self.subTest(case.what):
                self.run_out(case)

    def test_a_call_without_a_limit_runs_as_any_other(self):
        sys_fields = {**SESSION, "TimeLimit": 32767, "Adjustment1": 60}
        board = make_board(self, pcboard_sys=sys_fields, users=[{"SecurityLevel": 10}],
                           settings={"Questions": questions(QUESTIONS[0]), "LogAnswers": "N"})
        sys_before, users_before = board.pcboard_sys.read_bytes(), board.users.read_bytes()
        run = DoorRun(self, board).start()
        run.answer(QUESTIONS[0], "Ann")
        run.answer("(Enter)=no?", "")
        self.assertEqual(run.wait_exit(), 0)
        self.assertNotIn("Time Limit Exceeded!", run.terminal_output())
        self.assertEqual(board.users.read_bytes(), upgraded(users_before))
        # The most minutes a word holds, not a sum wrapped negative.
        self.assertEqual(board.pcboard_sys.read_bytes(),
                         bf.build_pcboard_sys(base=sys_before, MinutesLeft=32767))
        self.assertFalse(board.caller_log.exists())

    def run_to_the_event(self, leftover=None):
        """leftover: the name of an EVENT.BAT already in the system directory."""
        files_before = []

        def lay_out(board):
            event_sys = board.system_dir / "EVENT.SYS"
            event_sys.write_bytes(EVENT_BATCH)
            os.utime(event_sys, (OLD_STAMP, OLD_STAMP))
            if leftover:
                (board.system_dir / leftover).write_bytes(b"echo the event of yesterday\r\n")
            files_before.extend(p.name for p in board.system_dir.iterdir())

        def event_log(minutes):
            return event_line(f"Scheduled Event ran at {clock_after(minutes)}") + log_line(STARS)

        run, board = self.run_out(EVENT, event_log, lay_out)
        self.assertIn("Time limit reduced because an event is scheduled in 1 minutes.",
                      run.terminal_output())
        batch = board.system_dir / (leftover or "EVENT.BAT")
        self.assertEqual(batch.read_bytes(), EVENT_BATCH)
        self.assertGreater(batch.stat().st_mtime, OLD_STAMP + 86400)
        # EVENT.SYS is gone, and no second EVENT.BAT stands beside the one there was.
        expected = {name for name in files_before if name != "EVENT.SYS"} | {batch.name, "CALLER"}
        self.assertEqual(sorted(p.name for p in board.system_dir.iterdir()), sorted(expected))

    def test_event_sys_takes_the_name_event_bat_with_a_new_time_stamp(self):
        self.run_to_the_event()

    def test_an_event_bat_left_over_is_overwritten_by_a_copy(self):
        self.run_to_the_event("EVENT.BAT")

    def test_a_left_over_written_in_lower_case_is_the_same_file(self):
        self.run_to_the_event("event.bat")


if __name__ == "__main__":
    unittest.main()
