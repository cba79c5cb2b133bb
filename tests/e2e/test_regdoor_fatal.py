"""The fatal paths: the error file "$door.err", the console text, exit code 99, and
nothing written back."""

import unittest

from regdoor_harness import DoorRun, error_file, make_board, needs_door

PAUSE_PROMPT = "(15 second delay) Press (Enter):"


@needs_door
class FatalErrors(unittest.TestCase):
    def run_fatal(self, board, error_text, args=None):
        """The door's run to its fatal error, the pause ended with Enter; $door.err holds
        error_text. The screen at the pause."""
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
        self.assertIn((board.door_dir / "$door.err").read_bytes(),
                      [error_file(error_text, minute=m) for m in run.clock.minutes()])
        return screen

    def test_missing_pcboard_dat(self):
        board = make_board(self, pcboard_dat=False)
        text = "Error: Can't open: D:\\PCB\\PCBOARD.DAT"
        self.assertIn(text, self.run_fatal(board, text))

    def test_users_file_without_the_callers_record(self):
        board = make_board(self, pcboard_sys={"ConnectSpeed": "Local", "UserRecordNumber": 2})
        text = "Error: Error reading USER record"
        self.assertIn(text, self.run_fatal(board, text))
        # The caller log is named by PCBOARD.DAT, as USERS is: not written to until the
        # caller's record bears the file out.
        self.assertFalse(board.caller_log.exists())

    def test_one_word_command_line(self):
        board = make_board(self)
        screen = self.run_fatal(board, "Error:  Invalid command parameters", args=board.args[:1])
        self.assertIn("Usage:   PROGRAM CONFIG_FILE SYSTEM_DIR [LOCAL]", screen)
        self.assertIn("Example: veltra veltra.cnf c:\\pcb2 LOCAL", screen)


if __name__ == "__main__":
    unittest.main()
