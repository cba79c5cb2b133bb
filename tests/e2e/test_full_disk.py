"""A real full disk under the answers file and the caller log (a small tmpfs, filled up):
the block that does not fit is taken out again and the log lines are dropped, so both
files keep their old bytes (the answers file's Ctrl-Z mark and padding too); the door
ends with the run-time error, which names the answers file and the host's reason. Once
there is room again, the next call's block and lines follow the last whole ones.

Mounting needs root (as in CI); where it cannot mount, the test is skipped."""

import errno
import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from regdoor_harness import (CRLF, START_DATE, answers_block, answers_blocks, clock_after,
                             event_line, needs_door, questions)
from remote_harness import RemoteRun, needs_remote, remote_board

PAGE = 4096  # tmpfs gives a file room a page at a time
QUESTIONS = ("What is your REAL name?", "What city do you live in?")
ANSWERS = ("Ann Able", "Springfield")
EARLIER = answers_block("OTHER CALLER", [(QUESTIONS[0], "Bob Baker"),
                                         (QUESTIONS[1], "Shelbyville")])
# As many whole blocks as the first page holds, then a mark and padding to its end: the
# new block, written from the mark, runs past the page.
OLD_TEXT = EARLIER * (PAGE // len(EARLIER))
OLD_ANSWERS = OLD_TEXT + b"\x1a" * (PAGE - len(OLD_TEXT))
OLD_LOG = b"".join(event_line(f"Earlier call {i}") for i in range(PAGE // 64))  # a full page
RUNTIME = r"Runtime error: 101 PC=[0-9A-F]{4}:[0-9A-F]{4}"


def fill(disk):
    """Takes every free page of the disk."""
    fd = os.open(disk / "FILLER", os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        while os.write(fd, b"\0" * PAGE):
            pass
    except OSError as error:
        if error.errno != errno.ENOSPC:
            raise
    finally:
        os.close(fd)


@needs_door
@needs_remote
class FullDisk(unittest.TestCase):
    def small_disk(self):
        """A tmpfs of four pages, unmounted after the test."""
        if shutil.which("mount") is None:
            self.skipTest("cannot mount a tmpfs: no mount command")
        disk = Path(tempfile.mkdtemp(prefix="regdoor-full-disk-"))
        self.addCleanup(disk.rmdir)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={4 * PAGE}", "tmpfs",
                                  str(disk)], capture_output=True, text=True)
        if mounted.returncode != 0:
            why = (mounted.stderr.strip().splitlines() or ["mount failed"])[0]
            self.skipTest(f"cannot mount a tmpfs: {why}")
        self.addCleanup(subprocess.run, ["umount", str(disk)], check=True)
        return disk

    def call(self, board, disk):
        run = RemoteRun(self, board, env={"PC_DRIVE_E": str(disk)})
        for question, answer in zip(QUESTIONS, ANSWERS):
            run.caller.answer(question, answer)
        run.caller.answer("(Enter)=no?", "")
        return run, run.wait_exit()

    def test_a_block_that_does_not_fit_leaves_both_files_whole(self):
        disk = self.small_disk()
        answers, log = disk / "ANSWERS.TXT", disk / "CALLER"
        answers.write_bytes(OLD_ANSWERS)
        log.write_bytes(OLD_LOG)
        fill(disk)
        board = remote_board(self, settings={"Questions": questions(*QUESTIONS),
                                             "LogAnswers": "Y"},
                             pcboard_dat={"CallerLogName": "E:\\CALLER"},
                             door_config={"AnswersFilePath": "E:\\ANSWERS.TXT"})

        run, code = self.call(board, disk)
        self.assertEqual(code, 99)
        self.assertEqual(answers.read_bytes(), OLD_ANSWERS)
        self.assertEqual(log.read_bytes(), OLD_LOG)
        detail = f"E:\\ANSWERS.TXT: {answers}: No space left on device"
        self.assertRegex(run.console_text(),
                         rf"(?m)^regdoor: {RUNTIME} \({re.escape(detail)}\)$")
        clocks = "|".join(clock_after(m) for m in run.clock.minutes())
        header = f"{START_DATE} ({clocks}) [^\r]* 3.1 of 10-08-89".encode()
        self.assertRegex((board.door_dir / "$door.err").read_bytes(),
                         b"^" + header + CRLF + b" " + RUNTIME.encode() + CRLF + b"$")

        (disk / "FILLER").unlink()
        run, code = self.call(board, disk)
        self.assertEqual(code, 0)
        self.assertIn(answers.read_bytes(), [OLD_TEXT + block for block in answers_blocks(
            "SAMPLE ONE", list(zip(QUESTIONS, ANSWERS)), run.clock.minutes())])
        self.assertEqual(log.read_bytes(), OLD_LOG + b"".join(map(event_line, ANSWERS)))


if __name__ == "__main__":
    unittest.main()
