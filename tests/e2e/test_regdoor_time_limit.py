"""A call whose time runs out inside the questionnaire (the clock under faketime, its
rate raised): no upgrade, empty answers for what was cut off, the door's own log-off."""

import unittest

from regdoor_harness import (DoorRun, FAKETIME_READY, START_TIME, answers_block, bf,
                             event_line, make_board, needs_door, questions)

QUESTIONS = ("What is your REAL name?", "What city do you live in?")


@needs_door
@unittest.skipUnless(FAKETIME_READY, "faketime is not installed")
class TimeLimit(unittest.TestCase):
    def test_time_used_up_ends_the_call_without_the_registration(self):
        sys_fields = {"ConnectSpeed": "Local", "TimeLimit": 1, "LogonTime": START_TIME,
                      "LogonMinute": 12 * 60, "FullName": "SAMPLE ONE"}
        board = make_board(self, pcboard_sys=sys_fields,
                           users=[{"SecurityLevel": 10, "ExpirationDate": "000000"}],
                           settings={"Questions": questions(*QUESTIONS), "LogAnswers": "N"})
        sys_before = board.pcboard_sys.read_bytes()
        run = DoorRun(self, board, rate=10).start()
        run.wait_for(QUESTIONS[0])
        self.assertEqual(run.wait_exit(timeout=60), 0)

        record = bf.read_user(board.users, 1)
        self.assertEqual(record["SecurityLevel"], 10)
        self.assertEqual(record["ExpirationDate"], "000000")
        self.assertEqual(board.answers.read_bytes(), answers_block(
            "SAMPLE ONE", [(QUESTIONS[0], ""), (QUESTIONS[1], "")]))
        self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)
        log = board.caller_log.read_bytes()
        self.assertTrue(log.startswith(event_line("Time Limit Exceeded!")), log)
        self.assertIn(b"SAMPLE ONE Off Abnormally", log)
        self.assertTrue(log.endswith(b"*" * 62 + b"\r\n"))


if __name__ == "__main__":
    unittest.main()
