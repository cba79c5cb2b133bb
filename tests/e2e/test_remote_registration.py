"""A whole registration by a remote caller: over fd: with either serial driver, over
telnet: through the host simulator, and with Debian's telnet client under tmux."""

import re
import subprocess
import unittest
import uuid

from regdoor_harness import answers_blocks, bf, needs_door, questions, upgraded
from remote_harness import (BIOS_DRIVER, OWN_DRIVER, HostSimCall, RemoteRun, needs_remote,
                            remote_board, telnet_client_ready)
from waiting import wait_until

QUESTIONS = ("What is your REAL name?", "What city do you live in?")
ANSWERS = ("Ann Able", "Springfield")


def registration_board(test, **options):
    return remote_board(test, users=[{"UserName": "SAMPLE ONE", "SecurityLevel": 10},
                                     {"UserName": "OTHER CALLER"}],
                        settings={"Questions": questions(*QUESTIONS), "LogAnswers": "N"},
                        **options)


COLOUR = re.compile(rb"\x1b\[[0-9;]*m")


def check_registered(test, board, users_before, sys_back, clock):
    test.assertEqual(board.users.read_bytes(), upgraded(users_before[:400]) + users_before[400:])
    test.assertIn(board.answers.read_bytes(), answers_blocks(
        "SAMPLE ONE", list(zip(QUESTIONS, ANSWERS)), clock.minutes()))
    test.assertEqual(board.pcboard_sys.read_bytes(), sys_back)


def answer_all(caller):
    for question, answer in zip(QUESTIONS, ANSWERS):
        caller.answer(question, answer)
    caller.answer("(Enter)=no?", "")


@needs_door
@needs_remote
class RemoteRegistration(unittest.TestCase):
    def test_over_a_raw_socket_with_either_driver(self):
        for driver in (OWN_DRIVER, BIOS_DRIVER):
            with self.subTest(driver=driver):
                board = registration_board(self, driver=driver, graphics="Y")
                users_before = board.users.read_bytes()
                sys_before = board.pcboard_sys.read_bytes()
                run = RemoteRun(self, board)
                answer_all(run.caller)
                self.assertEqual(run.wait_exit(), 0)
                got = run.caller.read_to_end()
                self.assertIn(b"Your answers have been recorded for the SYSOP,", got)
                self.assertRegex(got, COLOUR)  # an ANSI caller gets colours
                check_registered(self, board, users_before, sys_before, run.clock)

    def test_over_telnet_through_the_host_simulator(self):
        board = registration_board(self)
        users_before = board.users.read_bytes()
        sim = HostSimCall(self, board, record=1, options=["--graphics", "N"])
        caller = sim.connect()
        answer_all(caller)
        got = caller.read_to_end()
        report, code = sim.outcome()
        self.assertEqual(code, 0, report)
        self.assertNotRegex(got, COLOUR)
        # The door offered binary, echo and suppress-go-ahead; none of it reached the text.
        self.assertIn(bytes([255, 251, 1]), caller.commands)
        self.assertIn("SecurityLevel: 10 -> 80", report)
        self.assertIn("A: Springfield", report)
        self.assertIn("(as the board wrote it)", report)
        self.assertIn("regdoor exit code 0", report)
        sys_written = board.pcboard_sys.read_bytes()
        self.assertEqual(bf.read_pcboard_sys(sys_written)["UserRecordNumber"], 1)
        check_registered(self, board, users_before, sys_written, sim.clock)


@needs_door
@needs_remote
@unittest.skipUnless(telnet_client_ready(), "telnet or tmux is missing")
class DebianTelnetClient(unittest.TestCase):
    def test_a_caller_types_at_the_telnet_client(self):
        board = registration_board(self, graphics="Y")
        users_before = board.users.read_bytes()
        sim = HostSimCall(self, board, record=1)
        server = f"regdoor-telnet-{uuid.uuid4().hex[:12]}"

        def tmux(*words):
            return subprocess.run(["tmux", "-L", server, "-f", "/dev/null", *words],
                                  capture_output=True, text=True)

        self.addCleanup(tmux, "kill-server")
        tmux("new-session", "-d", "-x", "80", "-y", "25",
             f"telnet 127.0.0.1 {sim.port}; sleep 600")

        def screen():
            return tmux("capture-pane", "-p").stdout

        def wait_for(text, timeout=30):
            return wait_until(lambda: text in screen() and screen(), f"{text!r} on the screen",
                              timeout, state=screen)

        for question, answer in zip(QUESTIONS, ANSWERS):
            wait_for(question)
            tmux("send-keys", "-l", answer)
            wait_for(answer)  # the door's echo: the client is in character mode
            tmux("send-keys", "Enter")
        wait_for("(Enter)=no?")
        tmux("send-keys", "Enter")
        report, code = sim.outcome()
        self.assertEqual(code, 0, report)
        self.assertIn("Connection closed by foreign host", wait_for("Connection closed"))
        check_registered(self, board, users_before, board.pcboard_sys.read_bytes(), sim.clock)


if __name__ == "__main__":
    unittest.main()
