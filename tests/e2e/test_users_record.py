"""The caller's USERS record: a PCBOARD.DAT read a line off names other files of the board
as USERS and as the caller log, and the door then ends before it writes to any of them."""

import unittest

from headless_harness import HeadlessRun
from regdoor_harness import (CRLF, REGDOOR, START_DATE, START_TIME, log_line, make_board,
                             needs_door)

FAST = 20  # the fatal pause passes twenty times as fast


def error_file(text, door_name):
    """$door.err of one error; the door's name as it stands at the error."""
    header = f"{START_DATE} {START_TIME} {door_name} 3.1 of 10-08-89".encode()
    return header + CRLF + b" " + text.encode() + CRLF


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
                                  rate=FAST)
                self.assertEqual(run.wait_exit(), 99)
                self.assertEqual(run.stderr(),
                                 f"regdoor: {text} ({why.format(board.caller_log)})\n")
                after = board_files(board)
                self.assertEqual(after.pop("DOOR/$door.err"), error_file(text, "Veltra"))
                self.assertEqual(after, before)


if __name__ == "__main__":
    unittest.main()
