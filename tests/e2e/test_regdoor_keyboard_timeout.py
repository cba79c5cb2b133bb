"""A caller who stops typing at the first question: the keyboard time-out of PCBOARD.DAT
ends the call (the clock under faketime, its rate raised) and the door logs the caller
off itself, without the registration."""

import unittest

from regdoor_harness import (DoorRun, FAKETIME_READY, START_TIME, answers_block,
                             event_line, logged_off, logoff_log, make_board, needs_door,
                             questions)

QUESTIONS = ("What is your REAL name?", "What city do you live in?")
# The one-minute wait starts a few seconds after the logon; the fast clock may carry the
# log-off into the next minute.
LOGOFF_MINUTES = (1, 2)


@needs_door
@unittest.skipUnless(FAKETIME_READY, "faketime is not installed")
class KeyboardTimeout(unittest.TestCase):
    def test_no_key_for_the_time_out_logs_the_caller_off(self):
        sys_fields = {"ConnectSpeed": "Local", "TimeLimit": 60, "LogonTime": START_TIME,
                      "LogonMinute": 12 * 60, "FullName": "SAMPLE ONE"}
        board = make_board(self, pcboard_sys=sys_fields, pcboard_dat={"KeyboardTimeout": 1},
                           settings={"Questions": questions(*QUESTIONS), "LogAnswers": "N"})
        sys_before, users_before = board.pcboard_sys.read_bytes(), board.users.read_bytes()
        run = DoorRun(self, board, rate=20).start()
        run.wait_for(QUESTIONS[0])
        self.assertEqual(run.wait_exit(timeout=60), 0)

        self.assertIn("Keyboard Time Expired!", run.terminal_output())
        self.assertEqual(board.answers.read_bytes(), answers_block(
            "SAMPLE ONE", [(QUESTIONS[0], ""), (QUESTIONS[1], "")]))
        self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)
        outcomes = [(logged_off(users_before, m),
                     event_line("Keyboard Time Expired!") + logoff_log(m))
                    for m in LOGOFF_MINUTES]
        self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes()), outcomes)


if __name__ == "__main__":
    unittest.main()
