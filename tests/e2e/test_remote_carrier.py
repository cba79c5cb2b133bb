"""The caller hangs up inside the questionnaire: the door ends the call itself, in run mode
'-' with "Carrier Lost ..." and in run mode 'R' without a word."""

import unittest

from regdoor_harness import (answers_blocks, event_line, logged_off, logoff_log, needs_door,
                             questions)
from remote_harness import BIOS_DRIVER, OWN_DRIVER, RemoteRun, needs_remote, remote_board

QUESTIONS = ("What is your REAL name?", "What city do you live in?")


@needs_door
@needs_remote
class CarrierLost(unittest.TestCase):
    def hang_up_at_the_second_question(self, driver, run_mode):
        board = remote_board(self, driver=driver,
                             users=[{"SecurityLevel": 10, "ExpirationDate": "000000"}],
                             settings={"Questions": questions(*QUESTIONS), "LogAnswers": "N"})
        sys_before, users_before = board.pcboard_sys.read_bytes(), board.users.read_bytes()
        args = board.args + ([run_mode] if run_mode != "-" else [])
        run = RemoteRun(self, board, args=args)
        run.caller.answer(QUESTIONS[0], "Ann Able")
        run.caller.wait_for(QUESTIONS[1])
        run.caller.hang_up()
        self.assertEqual(run.wait_exit(), 0)
        # Not upgraded, the cut-off answer empty, nobody on line for the board.
        minutes = run.clock.minutes()
        self.assertIn(board.answers.read_bytes(), answers_blocks(
            "SAMPLE ONE", [(QUESTIONS[0], "Ann Able"), (QUESTIONS[1], "")], minutes))
        self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)
        return board, users_before, minutes

    def test_run_mode_dash_says_carrier_lost_and_logs_the_caller_off(self):
        for driver in (OWN_DRIVER, BIOS_DRIVER):
            with self.subTest(driver=driver):
                board, users_before, minutes = self.hang_up_at_the_second_question(driver, "-")
                outcomes = [(logged_off(users_before, m),
                             event_line("Carrier Lost ...") + logoff_log(m)) for m in minutes]
                self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes()),
                              outcomes)

    def test_a_hang_up_in_the_middle_of_a_display_file_never_holds_the_door(self):
        for driver in (OWN_DRIVER, BIOS_DRIVER):
            with self.subTest(driver=driver):
                board = remote_board(self, driver=driver,
                                     door_config={"PreQuestionsFile": "D:\\DOOR\\LONG"},
                                     settings={"Questions": questions(*QUESTIONS)})
                (board.door_dir / "LONG").write_bytes(b"A line of a long file.\r\n" * 5000)
                sys_before, users_before = board.pcboard_sys.read_bytes(), board.users.read_bytes()
                run = RemoteRun(self, board, small_buffers=True)
                run.caller.wait_for(b"A line of a long file.\r\n" * 50)
                run.caller.hang_up()
                self.assertEqual(run.wait_exit(), 0)
                self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)
                self.assertIn(board.users.read_bytes(),
                              [logged_off(users_before, m) for m in run.clock.minutes()])

    def test_run_mode_r_ends_the_call_without_a_message(self):
        board, users_before, minutes = self.hang_up_at_the_second_question(OWN_DRIVER, "R")
        outcomes = [(logged_off(users_before, m), logoff_log(m)) for m in minutes]
        self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes()), outcomes)


if __name__ == "__main__":
    unittest.main()
