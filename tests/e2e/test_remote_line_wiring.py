"""The caller's line as the host hands it over. A line that cannot be wired (a closed
descriptor, a path that is not a terminal) is named on standard error and in $door.err,
and the call, which never had a caller, ends as a lost carrier does: logged off, exit code
0, no questionnaire and no answers. A listening socket is served: the door waits for the
first caller, using no CPU, within the call's time limit, and runs the call on the
connection."""

import socket
import time
import unittest

from headless_harness import HeadlessRun
from regdoor_harness import (REGDOOR, START_DATE, START_TIME, answers_block, event_line,
                             logged_off, logoff_log, needs_door, questions, upgraded)
from remote_harness import REMOTE_READY, Caller, remote_board

QUESTION = "What is your REAL name?"
LOGOFF_MINUTES = (0, 1)  # the log-off may fall into the minute after the logon
needs_remote = unittest.skipUnless(REMOTE_READY, "build/regdoor or faketime is missing")


def registration_board(test, **options):
    return remote_board(test, users=[{"SecurityLevel": 10, "ExpirationDate": "000000"}],
                        settings={"Questions": questions(QUESTION), "LogAnswers": "N"},
                        **options)


def logged_off_outcomes(users_before, minutes=LOGOFF_MINUTES):
    """USERS and the caller log of a call logged off as a lost carrier."""
    return [(logged_off(users_before, m), event_line("Carrier Lost ...") + logoff_log(m))
            for m in minutes]


def listening_socket(test):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    test.addCleanup(listener.close)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    return listener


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
                header = f"{START_DATE} {START_TIME} Veltra 3.1 of 10-08-89"
                self.assertEqual((board.door_dir / "$door.err").read_bytes(),
                                 f"{header}\r\n {note}\r\n".encode())
                self.assertFalse(board.answers.exists(), "nobody answered anything")
                self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes()),
                              logged_off_outcomes(users_before))
                self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)

    def test_a_listening_socket_is_served_its_first_caller(self):
        for wiring in ("fd", "telnet"):
            with self.subTest(wiring):
                board = registration_board(self)
                users_before, sys_before = board.users.read_bytes(), board.pcboard_sys.read_bytes()
                listener = listening_socket(self)
                run = HeadlessRun(self, REGDOOR, board.args, board.door_dir,
                                  env={**board.env, "PC_COM1": f"{wiring}:{listener.fileno()}"},
                                  pass_fds=(listener.fileno(),))
                address = listener.getsockname()
                listener.close()  # the door holds the only one
                time.sleep(1.0)  # the door is waiting by now
                before = run.cpu_ticks()
                time.sleep(1.0)
                self.assertLessEqual(run.cpu_ticks() - before, 5, "waiting uses no CPU")

                caller = Caller(socket.create_connection(address), telnet=wiring == "telnet")
                self.addCleanup(caller.hang_up)
                caller.answer(QUESTION, "Ann Able")
                with self.assertRaises(ConnectionRefusedError, msg="the listener is given up"):
                    socket.create_connection(address).close()
                caller.answer("(Enter)=no?", "")
                self.assertEqual(run.wait_exit(), 0, run.stderr())
                self.assertIn(b"Your answers have been recorded for the SYSOP,",
                              caller.read_to_end())
                self.assertEqual(board.answers.read_bytes(),
                                 answers_block("SAMPLE ONE", [(QUESTION, "Ann Able")]))
                self.assertEqual(board.users.read_bytes(), upgraded(users_before))
                self.assertEqual(board.pcboard_sys.read_bytes(), sys_before)
                self.assertEqual(run.stderr(), "")

    def test_a_listening_socket_nobody_calls_ends_at_the_time_limit(self):
        board = registration_board(self, pcboard_sys={"TimeLimit": 1})
        users_before, sys_before = board.users.read_bytes(), board.pcboard_sys.read_bytes()
        listener = listening_socket(self)
        # The clock runs thirty times as fast: the minute's wait takes two seconds.
        run = HeadlessRun(self, REGDOOR, board.args, board.door_dir, rate=30,
                          env={**board.env, "PC_COM1": f"fd:{listener.fileno()}"},
                          pass_fds=(listener.fileno(),))
        self.assertEqual(run.wait_exit(timeout=30), 0, run.stderr())
        self.assertFalse(board.answers.exists())
        self.assertFalse((board.door_dir / "$door.err").exists())
        self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes()),
                      logged_off_outcomes(users_before, minutes=(1, 2)))
        self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)


if __name__ == "__main__":
    unittest.main()
