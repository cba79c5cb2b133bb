"""The caller's USERS record: a PCBOARD.DAT read a line off names other files of the board
as USERS and as the caller log, and the door then ends before it writes to any of them;
a record that cannot be written back at the end is told to the host and in $door.err,
though the call ends as always."""

import unittest

from fault_harness import SHIM, changes, fault_env
from headless_harness import HeadlessRun
from host_process import DENY_ALL, HOLD_FILE, Holder
from regdoor_harness import (REGDOOR, WAIT_OUT, error_file, log_line, make_board, needs_door,
                             questions)
from remote_harness import REMOTE_READY, RemoteRun, remote_board

WRITE_BACK = 2  # USERS's changes: the close after the record is read, then the write-back
QUESTIONS = ("What is your REAL name?", "What city do you live in?")


def board_files(board):
    """Every file of the board: path from its root, bytes."""
    return {str(p.relative_to(board.root)): p.read_bytes()
            for p in board.root.rglob("*") if p.is_file()}


def caller_log_of(lines):
    return b"".join(log_line(f"      Answer {n}") for n in range(lines))


@needs_door
class ShiftedPcboardDat(unittest.TestCase):
    """The sysop's password on line 3 begins with "#": the reader passes it over as a
    comment, and every later line is read one early. USERS is then the caller log (line
    30), the caller log the conference-names file (line 31)."""

    def test_the_door_ends_before_it_writes_to_any_file_of_the_board(self):
        reading = "Error: Error reading USER record"
        cases = (
            # 25 lines of 64 bytes are 4 whole records; the first is no caller's.
            ("a log of whole records", caller_log_of(25), reading,
             'D:\\PCB\\CALLER: {}: record 1 holds "      Answer 0", PCBOARD.SYS names '
             '"SAMPLE ONE"'),
            ("a log of 10 lines", caller_log_of(10), reading,
             "D:\\PCB\\CALLER: {}: record 1 of a file of 640 bytes, not whole 400-byte records"),
            ("no log yet", None, "Error: Can't open: D:\\PCB\\CALLER",
             "{}: No such file or directory"),
        )
        for what, log, text, why in cases:
            with self.subTest(what):
                board = make_board(self, pcboard_dat={
                    "lines": {3: "#Secret", 31: "D:\\PCB\\CNAMES"}})
                (board.system_dir / "CNAMES").write_bytes(b"Main Board\r\nSysops\r\n")
                if log is not None:
                    board.caller_log.write_bytes(log)
                before = board_files(board)
                run = HeadlessRun(self, REGDOOR, board.args, board.door_dir, env=board.env,
                                  rate=WAIT_OUT)
                self.assertEqual(run.wait_exit(), 99)
                self.assertEqual(run.stderr(),
                                 f"regdoor: {text} ({why.format(board.caller_log)})\n")
                after = board_files(board)
                self.assertIn(after.pop("DOOR/$door.err"),
                              [error_file(text, minute=m) for m in run.clock.minutes()])
                self.assertEqual(after, before)


@needs_door
@unittest.skipUnless(REMOTE_READY and SHIM.exists() and HOLD_FILE.exists(),
                     "faketime, the fault shim or hold_file is missing")
class LostWriteBack(unittest.TestCase):
    """The caller registered and was told so; the record does not reach USERS."""

    def registration(self, fault=None, hold=False):
        """A whole registration, USERS's write-back failing with fault or held by another
        program from the first question on: the board, USERS before, the exit code, the
        lines for the host, the minutes past the logon the call can have ended at."""
        board = remote_board(self, users=[{"UserName": "SAMPLE ONE", "SecurityLevel": 10},
                                          {"UserName": "OTHER CALLER"}],
                             settings={"Questions": questions(*QUESTIONS), "LogAnswers": "N"})
        users = board.users.read_bytes()
        log = board.root / "changes.log"
        env = fault_env([board.users], log, WRITE_BACK, fault) if fault else None
        run = RemoteRun(self, board, env=env)
        run.caller.answer(QUESTIONS[0], "Ann Able")
        if hold:
            Holder(self, board.users, DENY_ALL)
        run.caller.answer(QUESTIONS[1], "Springfield")
        run.caller.answer("(Enter)=no?", "")
        code = run.wait_exit()
        self.assertIn(b"Your answers have been recorded", run.caller.read_to_end())
        if fault:
            self.assertEqual(changes(log, board.root)[WRITE_BACK - 1], ("write", "PCB/USERS"))
        host_lines = [line for line in run.console_text().splitlines()
                      if line.startswith("regdoor: ")]
        return board, users, code, host_lines, run.clock.minutes()

    def test_each_failure_is_one_line_for_the_host_and_an_entry_in_the_error_file(self):
        refused = "in use by another program, whose sharing mode refuses this open"
        cases = (
            ("a full disk", {"fault": "ENOSPC"}, [], "No space left on device"),
            ("a broken disk", {"fault": "EIO"},
             ["DOS error [29] on file [D:\\PCB\\USERS] during [WRITE]"], "Input/output error"),
            ("held by another program", {"hold": True},
             ["DOS error [ACCESS DENIED] on file [D:\\PCB\\USERS] during [OPEN]"] * 5, refused),
        )
        lost = "USERS record 1 not written back: D:\\PCB\\USERS"
        for what, failure, reports, reason in cases:
            with self.subTest(what):
                board, users, code, host_lines, minutes = self.registration(**failure)
                self.assertEqual(code, 0)
                detail = f"({board.users}: {reason})"
                self.assertEqual(host_lines, [f"regdoor: {line} {detail}"
                                              for line in [*reports, lost]])
                self.assertIn((board.door_dir / "$door.err").read_bytes(),
                              [error_file(f"{lost} {detail}", m)
                               for m in minutes])
                self.assertEqual(board.users.read_bytes(), users)


if __name__ == "__main__":
    unittest.main()
