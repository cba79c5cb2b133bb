"""The host ends a call: SIGHUP (the board's hang-up, or the sysop's console lost) is a
carrier loss, SIGTERM (the node stopped) the sysop's log-off. Either one, at a question or
in the middle of a display file, ends the call in order: the rest of the run without the
caller, the answers block with the unanswered questions empty, the log-off in the caller
log, USERS and PCBOARD.SYS, exit code 0. Killing the sysop's tmux session hangs up the
console, which counts as SIGHUP. A second signal, or no end within the door's grace, ends
the program at once, by that signal, with the sysop's terminal in its normal mode again.

The door's command goes through a launcher that keeps the door as its child and reports
the door's pid, its exit status (negative: killed by that signal) and the terminal's mode
before and after it in files."""

import json
import os
import re
import shutil
import signal
import sys
import tempfile
import unittest
from pathlib import Path

from caller_line import ConsoleCall
from regdoor_harness import (START_TIME, DoorRun, answers_blocks, event_line, logged_off,
                             logoff_log, make_board, needs_door, questions)
from remote_harness import (BIOS_DRIVER, OWN_DRIVER, RemoteRun, long_display_board,
                            needs_remote)
from waiting import wait_until

QUESTIONS = ("What is your REAL name?", "What city do you live in?",
             "What type of Modem are you using?")
LINES = 5000
LAST_LINE = b"Line %05d" % (LINES - 1)
VELDUMP = b"Bye now.\r\n"
SIGNALS = {signal.SIGHUP: "Carrier Lost ...", signal.SIGTERM: "Automatic Disconnect Completed!"}

WATCHER = f"""import json, os, signal, subprocess, sys

watch = os.environ.pop("DOOR_WATCH_DIR")


def report(name, value):
    part = os.path.join(watch, name + ".part")
    with open(part, "w") as out:
        json.dump(value, out)
    os.replace(part, os.path.join(watch, name))


def terminal_mode():
    mode = subprocess.run(["stty", "-g"], capture_output=True, text=True)
    return mode.stdout.strip() if mode.returncode == 0 else None


# Outlives the hang-up of the sysop's terminal to report the door's end; exec gives the
# door the default action back.
signal.signal(signal.SIGHUP, lambda *_: None)
report("before", terminal_mode())
door = subprocess.Popen(sys.argv[1:], close_fds=False)
report("pid", door.pid)
code = door.wait()
report("after", terminal_mode())
report("status", code)
if code < 0:
    signal.signal(-code, signal.SIG_DFL)
    os.kill(os.getpid(), -code)
sys.exit(code)
"""


class DoorWatch:
    """The launcher of one run (launcher, env) and what it reports."""

    def __init__(self, test):
        self.dir = Path(tempfile.mkdtemp(prefix="regdoor-watch-"))
        test.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        program = self.dir / "watch-door"
        program.write_text(f"#!{sys.executable}\n{WATCHER}")
        program.chmod(0o755)
        self.launcher = [program]
        self.env = {"DOOR_WATCH_DIR": str(self.dir)}

    def report(self, name, timeout=60, meanwhile=lambda: None):
        """What the launcher reported as name, once it has; meanwhile() is done while it
        has not."""
        def reported():
            meanwhile()
            return (self.dir / name).exists()
        wait_until(reported, f"the launcher's report of {name}", timeout,
                   state=lambda: sorted(p.name for p in self.dir.iterdir()))
        return json.loads((self.dir / name).read_text())

    def send(self, number):
        os.kill(self.report("pid"), number)

    def wait_taken(self, number, timeout=30):
        """Until the door has taken the signal: no longer pending for it."""
        bit = 1 << (number - 1)
        status = Path(f"/proc/{self.report('pid')}/status")

        def pending():
            return [line for line in status.read_text().splitlines()
                    if line.startswith(("SigPnd:", "ShdPnd:"))]
        wait_until(lambda: not any(int(line.split()[1], 16) & bit for line in pending()),
                   f"signal {number} to be taken", timeout, state=pending, every=0.01)


def full_printer(test, board):
    """PC_LPT1 for a printer that takes no more bytes: a FIFO whose buffer the test has
    filled, so the door's first printed byte (every caller-log line is printed while the
    printer switch is on) holds it in a write."""
    fifo = board.root / "LPT1"
    os.mkfifo(fifo)
    held = os.open(fifo, os.O_RDWR | os.O_NONBLOCK)
    test.addCleanup(os.close, held)
    for chunk in (b"x" * 4096, b"x"):
        try:
            while True:
                os.write(held, chunk)
        except BlockingIOError:
            pass
    return {"PC_LPT1": str(fifo)}


@needs_door
@needs_remote
class HostSignals(unittest.TestCase):
    def remote_call(self, driver, long_file=False):
        """A remote caller SAMPLE ONE, not registered, on a board with VELDUMP."""
        board = long_display_board(
            self, LINES, QUESTIONS, driver=driver,
            door_config={"PreQuestionsFile": "D:\\DOOR\\LONG" if long_file else ""})
        (board.door_dir / "VELDUMP").write_bytes(VELDUMP)
        return board, board.pcboard_sys.read_bytes(), board.users.read_bytes()

    def assert_logged_off(self, board, sys_before, users_before, minutes, event, received):
        """PCBOARD.SYS blanked from byte 9; the caller log and USERS as for a call that ended
        inside the door, and the caller shown the minutes used, all at one log-off minute."""
        self.assertEqual(board.pcboard_sys.read_bytes(), sys_before[:9] + b" " * 119)
        shown = re.search(rb"\r\nMinutes Used: \d+\r\n\r\n\Z", received)
        outcomes = [(logged_off(users_before, m), event_line(event) + logoff_log(m),
                     b"\r\nMinutes Used: %d\r\n\r\n" % (m + 1)) for m in minutes]
        self.assertIn((board.users.read_bytes(), board.caller_log.read_bytes(),
                       shown and shown.group()), outcomes, received[-300:])

    def assert_what_the_caller_saw(self, number, after_signal):
        if number == signal.SIGHUP:
            self.assertIn(b"Carrier Lost ...\r\n", after_signal)
            self.assertNotIn(VELDUMP, after_signal)
        else:
            self.assertIn(VELDUMP, after_signal)
            self.assertNotIn(b"Automatic Disconnect Completed!", after_signal)

    def test_a_signal_at_a_question_ends_the_call_in_order(self):
        for number in SIGNALS:
            for driver in (OWN_DRIVER, BIOS_DRIVER):
                with self.subTest(signal=number.name, driver=driver):
                    board, sys_before, users_before = self.remote_call(driver)
                    watch = DoorWatch(self)
                    run = RemoteRun(self, board, env=watch.env, launcher=watch.launcher)
                    run.caller.answer(QUESTIONS[0], "Ann Able")
                    run.caller.wait_for(QUESTIONS[1] + "\r\n")  # the whole prompt
                    mark = len(run.caller.received)
                    watch.send(number)
                    self.assertEqual(run.wait_exit(), 0)
                    received = bytes(run.caller.received)
                    self.assert_what_the_caller_saw(number, received[mark:])
                    self.assertIn(board.answers.read_bytes(), answers_blocks(
                        "SAMPLE ONE", [(QUESTIONS[0], "Ann Able"), (QUESTIONS[1], ""),
                                       (QUESTIONS[2], "")], run.clock.minutes()))
                    self.assert_logged_off(board, sys_before, users_before, run.clock.minutes(),
                                           SIGNALS[number], received)

    def signal_in_a_display_file(self, number, driver, hold_output=False):
        """The signal while the long file is on its way to a caller who reads on (after
        holding it with Ctrl-S, when told); the door must end in order."""
        board, sys_before, users_before = self.remote_call(driver, long_file=True)
        watch = DoorWatch(self)
        run = RemoteRun(self, board, env=watch.env, launcher=watch.launcher, small_buffers=True)
        run.caller.wait_for(b"Line 00050")
        if hold_output:
            run.hold_output()
        mark = len(run.caller.received)
        watch.send(number)
        self.assertEqual(run.wait_exit(), 0)
        received = bytes(run.caller.received)
        self.assertNotIn(LAST_LINE, received)
        self.assert_what_the_caller_saw(number, received[mark:])
        self.assertIn(board.answers.read_bytes(), answers_blocks(
            "SAMPLE ONE", [(q, "") for q in QUESTIONS], run.clock.minutes()))
        self.assert_logged_off(board, sys_before, users_before, run.clock.minutes(),
                               SIGNALS[number], received)

    def test_a_signal_during_a_display_file_stops_it_and_ends_the_call_in_order(self):
        for number in SIGNALS:
            for driver in (OWN_DRIVER, BIOS_DRIVER):
                with self.subTest(signal=number.name, driver=driver):
                    self.signal_in_a_display_file(number, driver)

    def test_output_held_with_ctrl_s_does_not_hold_the_end_of_the_call(self):
        for number in SIGNALS:
            with self.subTest(signal=number.name):
                self.signal_in_a_display_file(number, OWN_DRIVER, hold_output=True)

    def test_losing_the_sysops_console_ends_the_call_as_a_hang_up(self):
        board, sys_before, users_before = self.remote_call(BIOS_DRIVER)
        watch = DoorWatch(self)
        line = ConsoleCall(self, board, env=watch.env, launcher=watch.launcher)
        caller = line.caller
        caller.answer(QUESTIONS[0], "Ann Able")
        caller.wait_for(QUESTIONS[1] + "\r\n")  # the whole prompt
        line.run.wait_for(QUESTIONS[1])
        mark = len(caller.received)
        line.run._tmux("kill-server")  # closes the pane: its terminal hangs up
        self.assertEqual(watch.report("status", meanwhile=lambda: caller.read_some(0.05)), 0)
        received = caller.read_to_end()
        self.assert_what_the_caller_saw(signal.SIGHUP, received[mark:])
        minutes = line.run.clock.minutes()
        self.assertIn(board.answers.read_bytes(), answers_blocks(
            "SAMPLE ONE", [(QUESTIONS[0], "Ann Able"), (QUESTIONS[1], ""), (QUESTIONS[2], "")],
            minutes))
        self.assert_logged_off(board, sys_before, users_before, minutes,
                               SIGNALS[signal.SIGHUP], received)


@needs_door
class StopGrace(unittest.TestCase):
    def test_a_second_signal_or_the_grace_running_out_ends_the_door_at_once(self):
        # The door is held by the printer after the first signal, so only the second one
        # or the end of the grace can end it. The grace is a real-time alarm of the host.
        cases = [(signal.SIGHUP, signal.SIGHUP), (signal.SIGTERM, signal.SIGTERM),
                 (signal.SIGHUP, signal.SIGTERM), (signal.SIGTERM, None)]
        for first, second in cases:
            with self.subTest(first=first.name, second=second and second.name):
                board = make_board(
                    self, pcboard_sys={"ConnectSpeed": "Local", "LogonTime": START_TIME,
                                       "Printer": True},
                    pcboard_dat={"PrinterPort": 1},
                    settings={"Questions": questions(*QUESTIONS), "LogAnswers": "N"})
                watch = DoorWatch(self)
                run = DoorRun(self, board, env={**watch.env, **full_printer(self, board)},
                              launcher=watch.launcher).start()
                run.wait_for(QUESTIONS[0])
                watch.send(first)
                if second is not None:
                    watch.wait_taken(first)
                    watch.send(second)
                self.assertEqual(watch.report("status"), -(second or first))
                self.assertEqual(run.wait_exit(), 128 + (second or first))
                self.assertEqual(watch.report("after"), watch.report("before"))


if __name__ == "__main__":
    unittest.main()
