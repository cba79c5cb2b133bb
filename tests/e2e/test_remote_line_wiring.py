"""The caller's line as the host hands it over. A line that cannot be wired (a closed
descriptor, a path that is not a terminal) is named on standard error and in $door.err,
and the call, which never had a caller, ends as a lost carrier does: logged off, exit code
0, no questionnaire and no answers. A listening socket is served: the door waits for the
first caller, using no CPU, within the call's time limit, and runs the call on the
connection."""

import socket
import time
import unittest
from pathlib import Path

from headless_harness import HeadlessRun
from regdoor_harness import (REGDOOR, WAIT_OUT, answers_blocks, error_file, event_line,
                             logged_off, logoff_log, needs_door, questions, upgraded)
from remote_harness import Caller, needs_remote, remote_board
from waiting import wait_until

QUESTION = "What is your REAL name?"


def registration_board(test, **options):
    return remote_board(test, users=[{"SecurityLevel": 10, "ExpirationDate": "000000"}],
                        settings={"Questions": questions(QUESTION), "LogAnswers": "N"},
                        **options)


def logged_off_outcomes(users_before, minutes):
    """USERS and the caller log of a call logged off as a lost carrier at one of the
    minutes."""
    return [(logged_off(users_before, m), event_line("Carrier Lost ...") + logoff_log(m))
            for m in minutes]


def listening_socket(test):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    test.addCleanup(listener.close)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    return listener


def watched_by(pid, fd):
    """Whether the process waits on its descriptor fd: it is in one of its epoll sets."""
    for info in Path(f"/proc/{pid}/fdinfo").iterdir():
        try:
            watched = [line.split()[1] for line in info.read_text().splitlines()
                       if line.startswith("tfd:")]
        except OSError:
            continue
        if str(fd) in watched:
            return True
    return False


@needs_door
@needs_remote
class LineWiring(unittest.TestCase):
    def test_a_line_that_cannot_be_wired_is_reported_and_the_call_logged_off(self):
        for value, why in (("fd:987", "no open file descriptor 987"),
                           ("tty:/dev/null", "the path is not a terminal")):
            with self.subTest(value):
                board = registration_board(self)
                users_before, sys_before = board.users.read_bytes(), board.pcboard_sys.read_bytes()
                run = HeadlessRun(self, REGDOOR, board.args, board.door_dir,
                                  env={**board.env, "PC_COM1": value})
                self.assertEqual(run.wait_exit(), 0)
                note = f"PC_COM1={value}: {why}; the port has nothing plugged in"
                self.assertEqual(run.stderr(), f"regdoor: {note}\n")
                minutes = run.clock.minutes()
                self.assertIn((board.door_dir / "$door.err").read_bytes(),
                              [error_file(note, minute=m) for m in minutes])
                self.assertFalse(board.answers.exists(), "nobody answered anything")
                self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes()),
                              logged_off_outcomes(users_before, minutes))
                self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)

    def test_a_listening_socket_is_served_its_first_caller(self):
        for wiring in ("fd", "telnet"):
            with self.subTest(wiring):
                board = registration_board(self)
                users_before, sys_before = board.users.read_bytes(), board.pcboard_sys.read_bytes()
                listener = listening_socket(self)
                fd = listener.fileno()
                run = HeadlessRun(self, REGDOOR, board.args, board.door_dir,
                                  env={**board.env, "PC_COM1": f"{wiring}:{fd}"}, pass_fds=(fd,))
                address = listener.getsockname()
                listener.close()  # the door holds the only one
                wait_until(lambda: watched_by(run.process.pid, fd), "the door to wait for a caller",
                           state=run.stderr)
                before = run.cpu_seconds()
                time.sleep(1.0)  # the CPU used over a second of waiting
                self.assertLessEqual(run.cpu_seconds() - before, 0.05, "waiting uses no CPU")

                caller = Caller(socket.create_connection(address), telnet=wiring == "telnet")
                self.addCleanup(caller.hang_up)
                caller.answer(QUESTION, "Ann Able")
                with self.assertRaises(ConnectionRefusedError, msg="the listener is given up"):
                    socket.create_connection(address).close()
                caller.answer("(Enter)=no?", "")
                self.assertEqual(run.wait_exit(), 0, run.stderr())
                self.assertIn(b"Your answers have been recorded for the SYSOP,",
                              caller.read_to_end())
                self.assertIn(board.answers.read_bytes(), answers_blocks(
                    "SAMPLE ONE", [(QUESTION, "Ann Able")], run.clock.minutes()))
                self.assertEqual(board.users.read_bytes(), upgraded(users_before))
                self.assertEqual(board.pcboard_sys.read_bytes(), sys_before)
                self.assertEqual(run.stderr(), "")

    def test_a_listening_socket_nobody_calls_ends_at_the_time_limit(self):
        board = registration_board(self, pcboard_sys={"TimeLimit": 1})
        users_before, sys_before = board.users.read_bytes(), board.pcboard_sys.read_bytes()
        listener = listening_socket(self)
        run = HeadlessRun(self, REGDOOR, board.args, board.door_dir, rate=WAIT_OUT,
                          env={**board.env, "PC_COM1": f"fd:{listener.fileno()}"},
                          pass_fds=(listener.fileno(),))
        self.assertEqual(run.wait_exit(timeout=30), 0, run.stderr())
        self.assertFalse(board.answers.exists())
        self.assertFalse((board.door_dir / "$door.err").exists())
        self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes()),
                      logged_off_outcomes(users_before, run.clock.minutes(least=1)))
        self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)


if __name__ == "__main__":
    unittest.main()
