"""A call whose time runs out inside the questionnaire (the clock under faketime, its
rate raised): no upgrade, empty answers for what was cut off, the door's own log-off. And
a call without a limit (32767 minutes, as boards write it, plus added time), which runs
as any other."""

import unittest

from regdoor_harness import (DoorRun, FAKETIME_READY, START_TIME, answers_block, bf,
                             event_line, logged_off, logoff_log, make_board, needs_door,
                             questions, upgraded)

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

    def test_a_call_without_a_limit_runs_as_any_other(self):
        sys_fields = {"ConnectSpeed": "Local", "TimeLimit": 32767, "Adjustment1": 60,
                      "LogonTime": START_TIME, "LogonMinute": 12 * 60, "FullName": "SAMPLE ONE"}
        board = make_board(self, pcboard_sys=sys_fields, users=[{"SecurityLevel": 10}],
                           settings={"Questions": questions(QUESTIONS[0]), "LogAnswers": "N"})
        sys_before, users_before = board.pcboard_sys.read_bytes(), board.users.read_bytes()
        run = DoorRun(self, board, rate=10).start()
        run.answer(QUESTIONS[0], "Ann")
        run.answer("(Enter)=no?", "")
        self.assertEqual(run.wait_exit(timeout=60), 0)
        self.assertNotIn("Time Limit Exceeded!", run.terminal_output())
        self.assertEqual(board.users.read_bytes(), upgraded(users_before))
        # The most minutes a word holds, not a sum wrapped negative.
        self.assertEqual(board.pcboard_sys.read_bytes(),
                         bf.build_pcboard_sys(base=sys_before, MinutesLeft=32767))
        self.assertFalse(board.caller_log.exists())


if __name__ == "__main__":
    unittest.main()
