"""contrib/regdoor-launch: the caller comes on a port it listens on, on a connected socket
the board hands over, or on a listening socket the board hands over; in each case the door
runs in the node's directory with the call on descriptor 3, the caller registers, and the
launcher ends with the door's exit status. A UTF-8 caller is asked for by an option or the
environment; a second caller on a node whose lock a call holds is told so and hung up on."""

import fcntl
import os
import socket
import unittest

from contrib_harness import ANSWERS, QUESTIONS, connect, launch, loopback_listener, \
    on_a_port_it_listens_on, register, registration_board
from regdoor_harness import answers_blocks, needs_door
from remote_harness import Caller, needs_remote
from waiting import wait_for_exit


def on_a_connected_socket(test, board, options=(), env=None):
    ours, theirs = socket.socketpair()
    with theirs:
        process = launch(test, board, ["--fd", str(theirs.fileno()), *options],
                         (theirs.fileno(),), env)
    caller = Caller(ours, telnet=True)
    test.addCleanup(caller.hang_up)
    return process, caller


def on_a_listening_socket(test, board):
    listener, port = loopback_listener(test)
    process = launch(test, board, ["--fd", str(listener.fileno())], (listener.fileno(),))
    listener.close()
    return process, connect(test, port)


@needs_door
@needs_remote
class Launcher(unittest.TestCase):
    def test_a_caller_registers_however_the_socket_comes(self):
        for start in (on_a_port_it_listens_on, on_a_connected_socket, on_a_listening_socket):
            with self.subTest(start.__name__):
                board, clock = registration_board(self)
                process, caller = start(self, board)
                register(self, board, clock, caller)
                self.assertEqual(wait_for_exit(process, "the launcher", 30), 0,
                                 process.stderr.read())

    def test_a_utf8_caller_is_asked_for_by_option_or_environment(self):
        for options, env in ((["--utf8"], None), ([], {"REGDOOR_LAUNCH_UTF8": "1"})):
            with self.subTest(options=options, env=env):
                board, clock = registration_board(self)
                process, caller = on_a_connected_socket(self, board, options, env)
                caller.answer(QUESTIONS[0], "Ann \u00bd".encode())
                caller.answer(QUESTIONS[1], ANSWERS[1])
                caller.answer("(Enter)=no?", "")
                self.assertIn("1.8\u00df".encode(), caller.read_to_end())  # CP437's E1
                self.assertEqual(wait_for_exit(process, "the launcher", 30), 0)
                self.assertIn(board.answers.read_bytes(), answers_blocks(
                    "SAMPLE ONE", [(QUESTIONS[0], "Ann \u00bd"), (QUESTIONS[1], ANSWERS[1])],
                    clock.minutes()))

    def test_a_caller_on_a_busy_node_is_told_so_and_hung_up_on(self):
        board, clock = registration_board(self)
        lock = board.root / "node1.lock"
        busy_file = board.root / "BUSY"
        busy_file.write_bytes(b"Node 1 \xfe busy\r\n")
        first, caller = on_a_connected_socket(self, board, ["--lock", str(lock)])
        caller.wait_for(QUESTIONS[0])
        for options, shown in (([], b"All nodes are busy, please call again later.\r\n"),
                               (["--busy-file", str(busy_file), "--utf8"],
                                "Node 1 \u25a0 busy\r\n".encode())):
            with self.subTest(options=options):
                second, turned_away = on_a_connected_socket(
                    self, board, ["--lock", str(lock), *options])
                self.assertEqual(turned_away.read_to_end(timeout=30), shown)
                self.assertEqual(wait_for_exit(second, "the second launcher", 30), 75)
                self.assertIn(b"the node is busy", second.stderr.read())
        register(self, board, clock, caller)
        self.assertEqual(wait_for_exit(first, "the launcher", 30), 0)
        with open(lock, "rb") as free:  # the door's end let the node go
            fcntl.flock(free, fcntl.LOCK_EX | fcntl.LOCK_NB)

    def test_a_descriptor_that_is_no_socket_is_refused_before_the_door_runs(self):
        board, _ = registration_board(self)
        read_end, write_end = os.pipe()
        self.addCleanup(os.close, write_end)
        with os.fdopen(read_end) as pipe:
            process = launch(self, board, ["--fd", str(pipe.fileno())], (pipe.fileno(),))
        self.assertNotEqual(wait_for_exit(process, "the launcher", 30), 0)
        self.assertIn(b"is no socket", process.stderr.read())
        self.assertFalse(board.answers.exists())


if __name__ == "__main__":
    unittest.main()
