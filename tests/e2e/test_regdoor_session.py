"""A PCBoard session handed over in PCBOARD.SYS: a caller at the board's console
(connect speed "Local"), eligible or not, and a PCBOARD.SYS that names nobody."""

import unittest

from regdoor_harness import (DoorRun, START_TIME, answers_blocks, bf, make_board,
                             needs_door, questions, upgraded)

QUESTION = "What is your REAL name?"
LOGON = {"LogonTime": START_TIME, "LogonMinute": 12 * 60}


@needs_door
class PcboardSession(unittest.TestCase):
    def test_ansi_caller_in_record_two_is_upgraded_and_handed_back(self):
        sys_fields = {"ConnectSpeed": "Local", "Graphics": "Y", "UserRecordNumber": 2,
                      "FullName": "ANN ABLE", "FirstName": "ANN", "TimeLimit": 60,
                      "MinutesLeft": 0, **LOGON}
        users = [{"UserName": "SYSOP"}, {"UserName": "ANN ABLE", "SecurityLevel": 20,
                                          "ExpirationDate": "250228"}]
        board = make_board(self, pcboard_sys=sys_fields, users=users,
                           settings={"Questions": questions(QUESTION), "LogAnswers": "N"})
        users_before, sys_before = board.users.read_bytes(), board.pcboard_sys.read_bytes()
        run = DoorRun(self, board).start()

        run.wait_for("Sysop Definable Questions / Registrations Online")
        screen = run.wait_for(QUESTION)
        self.assertIn("Online Registration Door", screen)
        run.type("Ann")
        run.answer("(Enter)=no?", "n")
        self.assertEqual(run.wait_exit(), 0)

        output = run.terminal_output()
        self.assertIn("Thanks for using the TVN Online Registration Door 1.8\u00df", output)
        self.assertIn("Returning to system.  Please wait...", output)
        self.assertEqual(board.users.read_bytes(),
                         users_before[:400] + upgraded(users_before[400:]))
        # Handed back whole; the time accounting wrote the minutes left.
        minutes = run.clock.minutes()
        self.assertIn(board.pcboard_sys.read_bytes(),
                      [bf.build_pcboard_sys(base=sys_before, MinutesLeft=60 - m) for m in minutes])
        self.assertIn(board.answers.read_bytes(),
                      answers_blocks("ANN ABLE", [(QUESTION, "Ann")], minutes))
        self.assertFalse(board.caller_log.exists())

    def test_registered_caller_sees_the_not_eligible_file_and_keeps_the_record(self):
        sys_fields = {"ConnectSpeed": "Local", "FullName": "BO BLUE", **LOGON}
        users = [{"UserName": "BO BLUE", "SecurityLevel": 80, "ExpirationDate": "260101"}]
        board = make_board(self, pcboard_sys=sys_fields, users=users,
                           door_config={"NotEligibleFile": "NOTELIG"})
        (board.door_dir / "notelig").write_bytes(b"You are registered already.\r\n")
        users_before = board.users.read_bytes()
        run = DoorRun(self, board).start()
        run.wait_for("You are registered already.")
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(board.users.read_bytes(), users_before)

    def test_registration_run_out_last_century_is_eligible(self):
        # Read as six digits, 991231 would stay valid until 2099.
        users = [{"SecurityLevel": 80, "ExpirationDate": "991231"}]
        board = make_board(self, pcboard_sys={"ConnectSpeed": "Local", **LOGON}, users=users,
                           settings={"Questions": questions(), "LogAnswers": "N"})
        users_before = board.users.read_bytes()
        run = DoorRun(self, board).start()
        run.answer("(Enter)=no?", "")
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(board.users.read_bytes(), upgraded(users_before))


@needs_door
class NobodyLoggedIn(unittest.TestCase):
    def run_door(self, run_mode_word, **sys_fields):
        board = make_board(self, pcboard_sys={"ConnectSpeed": "Local", **sys_fields})
        (board.system_dir / "$DOOR.BAT").write_bytes(b"regdoor\r\n")
        sys_before, users_before = board.pcboard_sys.read_bytes(), board.users.read_bytes()
        args = board.args + ([run_mode_word] if run_mode_word else [])
        run = DoorRun(self, board, args=args).start()
        self.assertEqual(run.wait_exit(), 0)
        self.assertIn("User not logged in or Invalid PCBOARD.SYS!", run.screen())
        self.assertEqual(board.pcboard_sys.read_bytes(), sys_before)
        self.assertEqual(board.users.read_bytes(), users_before)
        self.assertFalse(board.answers.exists())
        return (board.system_dir / "$DOOR.BAT").exists()

    def test_blank_name_deletes_the_door_batch_in_run_mode_r(self):
        self.assertFalse(self.run_door("R", FullName=""))

    def test_record_number_minus_one_keeps_the_door_batch_in_run_mode_g(self):
        self.assertTrue(self.run_door("G", UserRecordNumber=b"-1"))


if __name__ == "__main__":
    unittest.main()
