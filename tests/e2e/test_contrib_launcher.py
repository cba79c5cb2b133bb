"""contrib/regdoor-launch: the caller comes on a port it listens on, on a connected socket
the board hands over, or on a listening socket the board hands over; in each case the door
runs in the node's directory with the call on descriptor 3, the caller registers, and the
launcher ends with the door's exit status."""

import os
import re
import socket
import subprocess
import sys
import unittest

from contrib_harness import CONTRIB, clock_env, connect, loopback_listener, register, \
    registration_board
from regdoor_harness import REGDOOR, needs_door
from remote_harness import Caller, needs_remote
from waiting import wait_for_exit

LAUNCHER = CONTRIB / "regdoor-launch"


def launch(test, board, options, pass_fds=()):
    """The launcher as a board runs it, with the board's drive in its environment."""
    process = subprocess.Popen(
        [sys.executable, str(LAUNCHER), *options, "--regdoor", str(REGDOOR),
         str(board.door_dir), *board.args],
        env={**os.environ, **board.env, **clock_env(test), "PC_CONSOLE": "none"},
        pass_fds=pass_fds, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE, cwd="/")
    test.addCleanup(stop, process)
    return process


def stop(process):
    if process.poll() is None:
        process.kill()
        process.wait()
    process.stderr.close()


def on_a_port_it_listens_on(test, board):
    process = launch(test, board, ["--listen", "127.0.0.1:0"])
    said = process.stderr.readline().decode()
    port = re.fullmatch(r"regdoor-launch: listening on 127\.0\.0\.1:(\d+)\n", said)
    test.assertTrue(port, said)
    return process, connect(test, int(port.group(1)))


def on_a_connected_socket(test, board):
    ours, theirs = socket.socketpair()
    with theirs:
        process = launch(test, board, ["--fd", str(theirs.fileno())], (theirs.fileno(),))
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
