"""A call whose time runs out inside the questionnaire (the clock under faketime, its
rate raised): no upgrade, empty answers for what was cut off, the door's own log-off."""

import unittest

from regdoor_harness import (DoorRun, FAKETIME_READY, START_TIME, answers_block,
                             event_line, logged_off, logoff_log, make_board, needs_door,
                             questions)

QUESTIONS = ("What is your REAL name?", "What city do you live in?")
# The faked clock runs fast, so the log-off may fall into the minute after the limit.
LOGOFF_MINUTES = (1, 2)


@needs_door
@unittest.skipUnless(FAKETIME_READY, "faketime is not installed")
class TimeLimit(unittest.TestCase):
    def test_time_used_up_ends_the_call_without_the_registration(self):
        sys_fields = {"ConnectSpeed": "Local", "TimeLimit": 1, "LogonTime": START_TIME,
                      "LogonMinute": 12 * 60, "FullName": "SAMPLE ONE"}
        board = make_board(self, pcboard_sys=sys_fields,
                           users=[{"SecurityLevel": 10, "ExpirationDate": "000000"}],
                           settings={"Questions": questions(*QUESTIONS), "LogAnswers": "N"})
        sys_before, users_before = board.pcboard_sys.read_bytes(), board.users.read_bytes()
        run = DoorRun(self, board, rate=10).start()
        run.wait_for(QUESTIONS[0])
        self.assertEqual(run.wait_exit(timeout=60), 0)

        self.assertEqual(board.answers.read_bytes(), answers_block(
            "SAMPLE ONE", [(QUESTIONS[0], ""), (QUESTIONS[1], "")]))
        self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)
        # Not upgraded; only the daily accounting of the log-off changed the record.
        outcomes = [(logged_off(users_before, m),
                     event_line("Time Limit Exceeded!") + logoff_log(m))
                    for m in LOGOFF_MINUTES]
        self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes()), outcomes)


if __name__ == "__main__":
    unittest.main()
