"""A door with no console still has its errors seen on the host: every fatal error and every
DOS error report is also one line on standard error, led by "regdoor: ", with the host path
and the host's reason behind the DOS name (or the PC_DRIVE_x an unmapped drive needs), and
with PC_SYSLOG=1 in syslog too. Never on the caller's line; on the console's terminal only
once the program has given the terminal back, below its screen. The programs' own texts stay
where they always were."""

import os
import re
import shutil
import socket
import subprocess
import tempfile
import unittest

from headless_harness import HeadlessRun
from regdoor_harness import REGDOOR, WAIT_OUT, DoorRun, error_file, make_board, needs_door
from regsetup_session import Regsetup
from remote_harness import Caller
from waiting import wait_until

RUNTIME = r"Runtime error: 2 PC=[0-9A-F]{4}:[0-9A-F]{4}"


def no_pcboard_dat(test):
    board = make_board(test, pcboard_dat=False)
    missing = board.system_dir / "PCBOARD.DAT"
    text = "Error: Can't open: D:\\PCB\\PCBOARD.DAT"
    return board, {}, [f"{text} ({missing}: No such file or directory)"], text


def no_settings_file(test):
    board = make_board(test, settings=False)
    board.args = [*board.args, "LOCAL"]
    missing = board.door_dir / "TVNREGIS.DAT"
    line = rf"{RUNTIME} \(TVNREGIS\.DAT: {re.escape(str(missing))}: No such file or directory\)"
    return board, {}, [line], None


def system_dir_on_unmapped_drive(test):
    board = make_board(test, drive="Q")
    unmapped = "(drive Q: is not mapped: set PC_DRIVE_Q)"
    report = "DOS error [DIR NOT FOUND] on file [Q:\\PCB\\PCBOARD.SYS] during [OPEN]"
    text = "Error: Can't open: Q:\\PCB\\PCBOARD.SYS"
    return (board, {"PC_DRIVE_Q": None}, [f"{report} {unmapped}"] * 5 + [f"{text} {unmapped}"],
            text)


def pcboard_sys_a_directory(test):
    board = make_board(test, pcboard_sys=False)
    board.pcboard_sys.mkdir()
    why = f"({board.pcboard_sys}: Is a directory)"
    report = "DOS error [ACCESS DENIED] on file [D:\\PCB\\PCBOARD.SYS] during [OPEN]"
    text = "Error: Can't open: D:\\PCB\\PCBOARD.SYS"
    return board, {}, [f"{report} {why}"] * 5 + [f"{text} {why}"], text


CASES = (no_pcboard_dat, no_settings_file, system_dir_on_unmapped_drive, pcboard_sys_a_directory)


@needs_door
class StandardError(unittest.TestCase):
    def test_every_fatal_error_and_dos_error_report_is_a_line_with_the_host_side(self):
        for case in CASES:
            with self.subTest(case.__name__):
                board, env, lines, error_text = case(self)
                run = HeadlessRun(self, REGDOOR, board.args, board.door_dir,
                                  env={**board.env, **env}, rate=WAIT_OUT)
                self.assertEqual(run.wait_exit(), 99)
                got = run.stderr().splitlines()
                self.assertEqual(len(got), len(lines), run.stderr())
                for line, pattern in zip(got, lines):
                    self.assertRegex(line, "^regdoor: " + (pattern if case is no_settings_file
                                                           else re.escape(pattern)) + "$")
                if error_text is not None:  # the program's own text, as it was
                    self.assertIn((board.door_dir / "$door.err").read_bytes(),
                                  [error_file(error_text, minute=m) for m in run.clock.minutes()])

    def test_nothing_goes_to_standard_error_when_it_is_the_callers_line(self):
        # As inetd starts a program: the caller's socket on all three standard descriptors.
        board = make_board(self, pcboard_dat=False)
        ours, theirs = socket.socketpair()
        self.addCleanup(ours.close)
        fd = theirs.fileno()
        HeadlessRun(self, REGDOOR, board.args, board.door_dir,
                    env={**board.env, "PC_COM1": "stdio"}, rate=WAIT_OUT, pass_fds=(fd,),
                    launcher=["sh", "-c", f'exec "$@" <&{fd} >&{fd} 2>&{fd} {fd}<&-', "sh"])
        theirs.close()
        caller = Caller(ours)
        self.assertNotIn(b"regdoor:", caller.read_to_end(timeout=30))

    def test_regsetup_names_the_file_of_its_runtime_error(self):
        with Regsetup(start=False, stderr=True) as s:
            s.settings_path.mkdir()
            s.start()
            self.assertEqual(s.wait_exit(), 5)
            s.wait_text("Runtime error 5")
            self.assertEqual(s.stderr(), f"regsetup: Runtime error 5 (TVNREGIS.DAT: "
                                         f"{s.settings_path}: Is a directory)\n")


# Leaving the terminal's alternate screen: the program has given the terminal back.
GIVEN_BACK = "\x1b[?1049l"


@needs_door
class AtTheConsole(unittest.TestCase):
    """At the console the lines for the host wait for the end of the run: then each comes
    once, in order, below the text the screen showed."""

    def assert_lines_for_the_host(self, output, name, lines):
        """output() (what reached the terminal) comes to hold the lines for the host
        after the terminal was given back, and none before."""
        def shown():
            text = output()
            given_back = text.rfind(GIVEN_BACK)
            after = text[given_back:].split("\r\n") if given_back >= 0 else []
            ours = [line for line in after if line.startswith((f"{name}:", f"Try '{name}"))]
            return text if ours == lines else None
        text = wait_until(shown, f"{lines} after the screen", timeout=10, state=output)
        self.assertNotIn(f"{name}:", text[:text.rfind(GIVEN_BACK)], "none on the screen")

    def test_regdoor_at_the_console_a_wrong_board_path_and_a_usage_error(self):
        board = make_board(self)
        typed = str(board.system_dir)  # the host's path where a DOS name belongs
        sys_name = f"{typed.upper()}\\PCBOARD.SYS"
        hint = (f"({board.system_dir} exists on the host: map it to a drive, e.g. "
                f"PC_DRIVE_D={board.root} and D:\\PCB)")
        report = f"regdoor: DOS error [DIR NOT FOUND] on file [{sys_name}] during [OPEN] {hint}"
        cases = (([board.args[0], typed],
                  [report] * 5 + [f"regdoor: Error: Can't open: {sys_name} {hint}"]),
                 ([], ["regdoor: Error:  Invalid command parameters", "Try 'regdoor --help'."]))
        for args, lines in cases:
            with self.subTest(args):
                run = DoorRun(self, board, args=args, rate=WAIT_OUT).start()
                self.assertEqual(run.wait_exit(), 99)
                self.assert_lines_for_the_host(run.terminal_output, "regdoor", lines)

    def test_regsetup_at_the_console_names_the_file_of_its_runtime_error(self):
        with Regsetup(start=False) as s:
            s.settings_path.mkdir()  # refused as root too
            s.start()
            self.assertEqual(s.wait_exit(), 5)
            self.assert_lines_for_the_host(s.terminal_output, "regsetup", [
                f"regsetup: Runtime error 5 (TVNREGIS.DAT: {s.settings_path}: Is a directory)"])


def private_syslog_ready():
    """A mount namespace of our own can be made, so /dev/log can be a socket of the test's."""
    return (shutil.which("unshare") is not None and subprocess.run(
        ["unshare", "-m", "--propagation", "private", "true"], capture_output=True).returncode == 0)


# Inside a mount namespace of its own: a fresh /dev holding the null device, the shared
# memory the faked clock keeps its state in, and, as /dev/log, the socket the test reads.
# The door is started from there.
PRIVATE_DEV = """set -e
preload="$LD_PRELOAD"  # the helpers below run on the real clock
unset LD_PRELOAD
mount --bind /dev/null "$SYSLOG_DIR/null"
mount --bind /dev/shm "$SYSLOG_DIR/shm"
mount -t tmpfs tmpfs /dev
touch /dev/null /dev/log
mkdir /dev/shm
mount --bind "$SYSLOG_DIR/null" /dev/null
mount --bind "$SYSLOG_DIR/shm" /dev/shm
mount --bind "$SYSLOG_DIR/log" /dev/log
export LD_PRELOAD="$preload"
exec "$@"
"""


@needs_door
@unittest.skipUnless(private_syslog_ready(), "no private mount namespace for a /dev/log")
class Syslog(unittest.TestCase):
    def run_with_syslog(self, switch):
        directory = tempfile.mkdtemp(prefix="regdoor-syslog-")
        self.addCleanup(shutil.rmtree, directory, ignore_errors=True)
        log = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        self.addCleanup(log.close)
        log.bind(os.path.join(directory, "log"))
        open(os.path.join(directory, "null"), "w").close()
        os.mkdir(os.path.join(directory, "shm"))
        board = make_board(self, drive="Q")
        run = HeadlessRun(self, REGDOOR, board.args, board.door_dir, rate=WAIT_OUT,
                          env={**board.env, "PC_DRIVE_Q": None, "PC_SYSLOG": switch,
                               "SYSLOG_DIR": directory},
                          launcher=["unshare", "-m", "--propagation", "private",
                                    "sh", "-c", PRIVATE_DEV, "sh"])
        self.assertEqual(run.wait_exit(), 99, run.stderr())
        log.setblocking(False)
        messages = []
        while True:
            try:
                messages.append(log.recv(4096).decode())
            except BlockingIOError:
                return run, messages

    def test_with_pc_syslog_each_line_goes_to_syslog_as_user_facility(self):
        run, messages = self.run_with_syslog("1")
        unmapped = "(drive Q: is not mapped: set PC_DRIVE_Q)"
        # user.warning (12) for the reports, user.err (11) for the fatal error; ident regdoor.
        expected = ([["<12>", "DOS error [DIR NOT FOUND] on file [Q:\\PCB\\PCBOARD.SYS] "
                      f"during [OPEN] {unmapped}"]] * 5
                    + [["<11>", f"Error: Can't open: Q:\\PCB\\PCBOARD.SYS {unmapped}"]])
        self.assertEqual(len(messages), len(expected), messages)
        for message, (priority, text) in zip(messages, expected):
            self.assertTrue(message.startswith(priority), message)
            self.assertRegex(message, rf" regdoor\[\d+\]: {re.escape(text)}$")
        self.assertEqual(len(run.stderr().splitlines()), 6)

    def test_without_it_nothing_goes_to_syslog(self):
        for switch in (None, "0", "yes"):
            with self.subTest(switch=switch):
                _, messages = self.run_with_syslog(switch)
                self.assertEqual(messages, [])


if __name__ == "__main__":
    unittest.main()
