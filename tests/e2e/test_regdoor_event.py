"""A scheduled event cuts the caller's time; the time runs out at the event and the door's
log-off hands the event on to PCBoard: EVENT.SYS becomes EVENT.BAT."""

import os
import time
import unittest

from regdoor_harness import (DoorRun, FAKETIME_READY, STARS, START_TIME, clock_after,
                             event_line, log_line, logged_off, logoff_log, make_board,
                             needs_door, questions)

QUESTION = "What is your REAL name?"
EVENT_BATCH = b"@echo off\r\nbackup\r\n"
OLD_STAMP = time.mktime((2001, 1, 1, 0, 0, 0, 0, 0, -1))
# The fast clock may carry the log-off into the minute after the event.
LOGOFF_MINUTES = (1, 2)


@needs_door
@unittest.skipUnless(FAKETIME_READY, "faketime is not installed")
class EventHandOff(unittest.TestCase):
    def run_to_the_event(self, leftover=None):
        """leftover: the name of an EVENT.BAT already in the system directory."""
        # An hour allowed, the event a minute after the logon and no lead: the limit is
        # cut to one minute, and at its end the event time itself has come.
        sys_fields = {"ConnectSpeed": "Local", "TimeLimit": 60, "LogonTime": START_TIME,
                      "LogonMinute": 12 * 60, "FullName": "SAMPLE ONE"}
        dat = {"EventActive": True, "EventTime": clock_after(1), "EventLeadMinutes": 0}
        board = make_board(self, pcboard_sys=sys_fields, pcboard_dat=dat,
                           settings={"Questions": questions(QUESTION), "LogAnswers": "N"})
        event_sys = board.system_dir / "EVENT.SYS"
        event_sys.write_bytes(EVENT_BATCH)
        os.utime(event_sys, (OLD_STAMP, OLD_STAMP))
        if leftover:
            (board.system_dir / leftover).write_bytes(b"echo the event of yesterday\r\n")
        files_before = sorted(p.name for p in board.system_dir.iterdir())
        sys_before, users_before = board.pcboard_sys.read_bytes(), board.users.read_bytes()

        run = DoorRun(self, board, rate=20).start()
        run.wait_for(QUESTION)
        self.assertEqual(run.wait_exit(timeout=60), 0)

        self.assertIn("Time limit reduced because an event is scheduled in 1 minutes.",
                      run.terminal_output())
        self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)
        outcomes = [(logged_off(users_before, m),
                     event_line("Time Limit Exceeded!") + logoff_log(m)
                     + event_line(f"Scheduled Event ran at {clock_after(m)}") + log_line(STARS))
                    for m in LOGOFF_MINUTES]
        self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes()), outcomes)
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
