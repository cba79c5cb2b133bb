"""The fatal paths: the error file "$door.err", the console text, exit code 99, and
nothing written back."""

import unittest

from regdoor_harness import CRLF, START_DATE, START_TIME, DoorRun, make_board, needs_door

PAUSE_PROMPT = "(15 second delay) Press (Enter):"


@needs_door
class FatalErrors(unittest.TestCase):
    def run_fatal(self, board, args=None):
        sys_before = board.pcboard_sys.read_bytes() if board.pcboard_sys.exists() else None
        users_before = board.users.read_bytes()
        run = DoorRun(self, board, args=args).start()
        screen = run.wait_for(PAUSE_PROMPT)
        run.type("")
        self.assertEqual(run.wait_exit(timeout=20), 99)
        if sys_before is not None:
            self.assertEqual(board.pcboard_sys.read_bytes(), sys_before)
        self.assertEqual(board.users.read_bytes(), users_before)
        self.assertFalse(board.answers.exists())
        return screen

    def error_file(self, board, text):
        header = f"{START_DATE} {START_TIME} Veltra 3.1 of 10-08-89".encode()
        self.assertEqual((board.door_dir / "$door.err").read_bytes(),
                         header + CRLF + b" " + text.encode() + CRLF)

    def test_missing_pcboard_dat(self):
        board = make_board(self, pcboard_dat=False)
        screen = self.run_fatal(board)
        text = "Error: Can't open: D:\\PCB\\PCBOARD.DAT"
        self.assertIn(text, screen)
        self.error_file(board, text)

    def test_users_file_without_the_callers_record(self):
        board = make_board(self, pcboard_sys={"ConnectSpeed": "Local", "UserRecordNumber": 2})
        screen = self.run_fatal(board)
        text = "Error: Error reading USER record"
        self.assertIn(text, screen)
        self.error_file(board, text)
        # The caller log is named by PCBOARD.DAT, as USERS is: not written to until the
        # caller's record bears the file out.
        self.assertFalse(board.caller_log.exists())

    def test_one_word_command_line(self):
        board = make_board(self)
        screen = self.run_fatal(board, args=board.args[:1])
        self.assertIn("Usage:   PROGRAM CONFIG_FILE SYSTEM_DIR [LOCAL]", screen)
        self.assertIn("Example: veltra veltra.cnf c:\\pcb2 LOCAL", screen)
        self.error_file(board, "Error:  Invalid command parameters")


if __name__ == "__main__":
    unittest.main()
