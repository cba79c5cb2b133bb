"""Whole calls through the deployment examples of contrib/: a board whose caller registers,
the example as cmake --install leaves it under a scratch prefix and made to fit this
machine (the board's directory, the node's lock, a free loopback port), the door on a
fast faked clock so that its screen pauses pass quickly, and a telnet caller who answers
the questionnaire; the board's files are then checked byte for byte."""

import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
from pathlib import Path

from regdoor_harness import (BUILD_DIR, FAST, REGDOOR, SOURCE_DIR, START, answers_blocks,
                             faked_clock, questions, upgraded)
from remote_harness import Caller, remote_board
from waiting import wait_until

CONTRIB = SOURCE_DIR / "contrib"
LAUNCHER = CONTRIB / "regdoor-launch"
QUESTIONS = ("What is your REAL name?", "What city do you live in?")
ANSWERS = ("Ann Able", "Springfield")

# What the examples name, and what stands for it here.
EXAMPLE_BOARD = "/srv/board"
EXAMPLE_LOCK = "/run/lock/regdoor-node1"
EXAMPLE_PORT = "2301"


def fitted(text, board, port=EXAMPLE_PORT):
    """An example's text with this machine's board, node lock and port."""
    return (text.replace(EXAMPLE_BOARD, str(board.root))
            .replace(EXAMPLE_LOCK, str(board.root / "node1.lock"))
            .replace(EXAMPLE_PORT, str(port)))


def installed(test):
    """The build installed under a scratch prefix (cmake --install): the prefix."""
    prefix = Path(tempfile.mkdtemp(prefix="regdoor-prefix-"))
    test.addCleanup(shutil.rmtree, prefix, ignore_errors=True)
    done = subprocess.run(["cmake", "--install", str(BUILD_DIR), "--prefix", str(prefix)],
                          capture_output=True, text=True, timeout=60)
    test.assertEqual(done.returncode, 0, done.stderr)
    return prefix


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def loopback_listener(test):
    listener = socket.create_server(("127.0.0.1", 0))
    test.addCleanup(listener.close)
    return listener, listener.getsockname()[1]


def registration_board(test):
    """A board whose caller registers, and a reading of the faked clock of a door started
    on it from now on."""
    board = remote_board(test, users=[{"UserName": "SAMPLE ONE", "SecurityLevel": 10}],
                         settings={"Questions": questions(*QUESTIONS), "LogAnswers": "N"})
    return board, faked_clock.Clock(FAST)


def clock_env(test):
    """The variables that put the door on the fast faked clock. No value holds a blank,
    since xinetd splits its env attribute at blanks: the clock's setting is in a file."""
    env = faked_clock.environment(START, FAST,
                                  {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "")})
    clock = tempfile.NamedTemporaryFile("w", prefix="regdoor-clock-", delete=False)
    clock.write(env.pop("FAKETIME") + "\n")
    clock.close()
    test.addCleanup(os.unlink, clock.name)
    return {**env, "FAKETIME_TIMESTAMP_FILE": clock.name}


def connect(test, port, timeout=30):
    """A telnet caller on a loopback port, once something listens there."""
    def connected():
        try:
            return socket.create_connection(("127.0.0.1", port))
        except ConnectionRefusedError:
            return None
    caller = Caller(wait_until(connected, f"a listener on port {port}", timeout, every=0.05),
                    telnet=True)
    test.addCleanup(caller.hang_up)
    return caller


def register(test, board, clock, caller):
    """The caller answers every question; once the door has hung up, the caller's USERS
    record is upgraded, the answers block is there and PCBOARD.SYS is written back."""
    users_before = board.users.read_bytes()
    sys_before = board.pcboard_sys.read_bytes()
    for question, answer in zip(QUESTIONS, ANSWERS):
        caller.answer(question, answer)
    caller.answer("(Enter)=no?", "")
    got = caller.read_to_end()
    test.assertIn(b"Returning to system.  Please wait...", got)
    test.assertIn(bytes([255, 251, 1]), caller.commands)  # the door spoke telnet
    test.assertEqual(board.users.read_bytes(), upgraded(users_before[:400]))
    test.assertIn(board.answers.read_bytes(), answers_blocks(
        "SAMPLE ONE", list(zip(QUESTIONS, ANSWERS)), clock.minutes()))
    test.assertEqual(board.pcboard_sys.read_bytes(), sys_before)


def wait_for_text(path, pattern, timeout=30):
    """The first match of pattern in a file that another program writes."""
    def text():
        return path.read_text(errors="replace") if path.exists() else ""
    return wait_until(lambda: re.search(pattern, text()), f"{pattern!r} in {path}", timeout,
                      state=text)


def launch(test, board, options, pass_fds=(), env=None, launcher=LAUNCHER, regdoor=REGDOOR):
    """The launcher as a board runs it, with the board's drive in its environment."""
    process = subprocess.Popen(
        [sys.executable, str(launcher), *options, "--regdoor", str(regdoor),
         str(board.door_dir), *board.args],
        env={**os.environ, **board.env, **clock_env(test), "PC_CONSOLE": "none", **(env or {})},
        pass_fds=pass_fds, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE, cwd="/")
    test.addCleanup(stop_launcher, process)
    return process


def stop_launcher(process):
    if process.poll() is None:
        process.kill()
        process.wait()
    process.stderr.close()


def on_a_port_it_listens_on(test, board, **launching):
    """The launcher waiting on a free loopback port, and a caller connected to it."""
    process = launch(test, board, ["--listen", "127.0.0.1:0"], **launching)
    said = process.stderr.readline().decode()
    port = re.fullmatch(r"regdoor-launch: listening on 127\.0\.0\.1:(\d+)\n", said)
    test.assertTrue(port, said)
    return process, connect(test, int(port.group(1)))
