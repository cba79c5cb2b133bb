"""Board paths that reach no regular file: the node-status file as /dev/zero, a FIFO or a
directory, a display file or the answers file as a FIFO, the caller log as a directory or
in a missing directory. The PC refuses each with DOS error 5 (a missing directory: 3), the
report names the host path and the reason, the file is tried five times once and never
again in the call, and the call ends within its time limit as for any file the door
cannot open: no hang, no spin."""

import os
import re
import stat
import unittest
from dataclasses import dataclass
from typing import Callable

from fault_harness import in_parallel
from headless_harness import HeadlessRun
from regdoor_harness import (FAKETIME_READY, REGDOOR, START_TIME, WAIT_OUT, answers_blocks,
                             event_line, logged_off, logoff_log, make_board, needs_door,
                             questions)

QUESTION = "What is your REAL name?"
# The door logs the call off within a minute of its limit. The faked clock runs a minute in
# three seconds (the retries in less than one): the door has seconds of real time after the
# limit for its log-off.
RATE = WAIT_OUT // 2
LOGOFF_MINUTES = (1, 2)
SYS = {"ConnectSpeed": "Local", "TimeLimit": 1, "LogonTime": START_TIME,
       "LogonMinute": 12 * 60, "FullName": "SAMPLE ONE"}


@dataclass
class Case:
    name: str
    dat: dict                 # PCBOARD.DAT settings over the board's
    door: dict                # door configuration lines over the board's
    path: Callable            # path(board): where the board's path leads on the host
    make: Callable            # make(path) lays there what is no file; None: nothing
    dos_name: str             # the board's path, as the reports name it
    report: str               # a report's text and reason, with {path} for the host path
    code: int = 0
    log_node: str | None = ""  # the log-off line's node; None: no caller log is written


def system(name):
    return f"D:\\PCB\\{name}"


def denied(reason):
    return "ACCESS DENIED] on file [{dos_name}] during [OPEN] ({path}: " + reason + ")"


def nodes_case(what, make, reason):
    return Case(f"NODES as {what}", {"MultiNode": True, "NodeCheckSeconds": 1}, {},
                lambda board: board.system_dir / "NODES.DAT", make, system("NODES.DAT"),
                denied(reason), log_node="(1)")


FIFO = "not a regular file: a FIFO"
CASES = (
    nodes_case("/dev/zero", lambda path: path.symlink_to("/dev/zero"),
               "not a regular file: a character device"),
    nodes_case("a FIFO", os.mkfifo, FIFO),
    nodes_case("a directory", os.mkdir, "Is a directory"),
    Case("a display file as a FIFO", {}, {"PreQuestionsFile": system("PRE")},
         lambda board: board.system_dir / "PRE", os.mkfifo, system("PRE"), denied(FIFO)),
    Case("the answers file as a FIFO", {}, {"AnswersFilePath": system("ANSWERS.TXT")},
         lambda board: board.system_dir / "ANSWERS.TXT", os.mkfifo, system("ANSWERS.TXT"),
         denied(FIFO), code=99),
    Case("the caller log as a directory", {}, {}, lambda board: board.caller_log, os.mkdir,
         system("CALLER"), denied("Is a directory"), log_node=None),
    Case("the caller log in a missing directory", {"CallerLogName": system("NOLOG\\CALLER")}, {},
         lambda board: board.system_dir / "NOLOG", None, system("NOLOG\\CALLER"),
         "DIR NOT FOUND] on file [{dos_name}] during [OPEN] ({path}: No such file or directory)",
         log_node=None),
)


def kind(path):
    """What is at path (the link itself, not what it leads to), or None."""
    return stat.S_IFMT(os.lstat(path).st_mode) if os.path.lexists(path) else None


@needs_door
@unittest.skipUnless(FAKETIME_READY, "faketime is not installed")
class PathsThatAreNoFiles(unittest.TestCase):
    WORKERS = 4  # runs at a time

    def run_case(self, case):
        board = make_board(self, pcboard_sys=SYS, pcboard_dat=case.dat, door_config=case.door,
                           users=[{"SecurityLevel": 10, "ExpirationDate": "000000"}],
                           settings={"Questions": questions(QUESTION), "LogAnswers": "N"})
        if case.make:
            case.make(case.path(board))
        before = {path: path.read_bytes() for path in (board.pcboard_sys, board.users)}
        before["kind"] = kind(case.path(board))
        run = HeadlessRun(self, REGDOOR, board.args, board.door_dir, env=board.env, rate=RATE)
        code = run.wait_exit(timeout=60)
        return board, before, code, run.stderr(), run.clock.minutes(least=1)

    def test_each_call_ends_within_its_time_limit_with_the_host_path_and_reason(self):
        outcomes = in_parallel(self.run_case, CASES, self.WORKERS)
        for case, (board, before, code, stderr, minutes) in zip(CASES, outcomes):
            with self.subTest(case.name):
                self.assertEqual(code, case.code, stderr)
                path = case.path(board)
                report = "regdoor: DOS error [" + case.report.format(dos_name=case.dos_name,
                                                                      path=path)
                lines = stderr.splitlines()
                # Tried five times once, never again in the call.
                self.assertEqual(lines[:5], [report] * 5)
                self.assertEqual(kind(path), before["kind"])
                if case.code == 99:
                    self.assertRegex(lines[5], r"^regdoor: Runtime error: 5 PC=[0-9A-F:]{9} "
                                     + re.escape(f"({case.dos_name}: {path}: {FIFO})") + "$")
                    for file in (board.pcboard_sys, board.users):
                        self.assertEqual(file.read_bytes(), before[file])
                    continue
                self.assertEqual(len(lines), 5, stderr)
                self.check_time_limit_ended(board, before, case.log_node, minutes)

    def check_time_limit_ended(self, board, before, log_node, clock_minutes):
        """The call ran out of time and the door logged it off within a minute of that, at
        a minute its clock can have shown."""
        self.assertEqual(board.pcboard_sys.read_bytes(), before[board.pcboard_sys][:9] + b" " * 119)
        minutes = [m for m in LOGOFF_MINUTES if m in clock_minutes
                   and board.users.read_bytes() == logged_off(before[board.users], m)]
        self.assertEqual(len(minutes), 1, "not logged off a minute or two in")
        self.assertIn(board.answers.read_bytes(),
                      answers_blocks("SAMPLE ONE", [(QUESTION, "")], range(minutes[0] + 1)))
        if log_node is not None:
            self.assertEqual(board.caller_log.read_bytes(), event_line("Time Limit Exceeded!")
                             + logoff_log(minutes[0], node=log_node))


if __name__ == "__main__":
    unittest.main()
