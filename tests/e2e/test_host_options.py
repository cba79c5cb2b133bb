"""--help and --version, as the only argument, are answered on standard output before the PC
starts: exit code 0, nothing on standard error, no file touched. regdoor reads any other
command line as it always does; regsetup, which takes no arguments, refuses one. A command
line neither can take ends with a hint at --help on standard error."""

import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from headless_harness import HeadlessRun
from regdoor_harness import REGDOOR, WAIT_OUT, error_file, needs_door
from regsetup_session import REGSETUP

ENVIRONMENT = ("PC_DRIVE_A", "PC_COM1", "PC_CONSOLE", "PC_LPT1", "PC_DOSMEM", "PC_SYSLOG")
USAGE_ERROR = "Error:  Invalid command parameters"
DOOR_HINT = f"regdoor: {USAGE_ERROR}\nTry 'regdoor --help'.\n"
SETUP_HINT = "regsetup takes no arguments: {}\nTry 'regsetup --help'.\n"


@needs_door
class HostOptions(unittest.TestCase):
    def answer(self, program, word):
        with tempfile.TemporaryDirectory() as directory:
            done = subprocess.run([str(program), word], cwd=directory, capture_output=True,
                                  stdin=subprocess.DEVNULL, timeout=10)
            self.assertEqual(list(Path(directory).iterdir()), [], "no file is touched")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        return done.stdout.decode()

    def test_version_is_the_name_and_the_version(self):
        for program, line in ((REGDOOR, "regdoor 3.1\n"), (REGSETUP, "regsetup 2.2\n")):
            with self.subTest(program.name):
                self.assertEqual(self.answer(program, "--version"), line)

    def test_help_gives_the_arguments_the_environment_the_files_and_the_exit_codes(self):
        cases = ((REGDOOR, "Usage: regdoor CONFIG_FILE SYSTEM_DIR [RUN_MODE] [LOCAL]\n",
                  ("CONFIG_FILE", "SYSTEM_DIR", "LOCAL", "PCBOARD.SYS", "TVNREGIS.DAT",
                   "$door.err", "Exit status: 0", "99 after a fatal error")),
                 (REGSETUP, "Usage: regsetup\n",
                  ("TVNREGIS.DAT", "Exit status: 0", "101 a failed", "PC_DRIVE_A",
                   "LANG=C.UTF-8")))
        for program, first_line, words in cases:
            with self.subTest(program.name):
                text = self.answer(program, "--help")
                self.assertTrue(text.startswith(first_line), text)
                self.assertTrue(text.endswith("\n"))
                self.assertIn(f"{program.name} --help | --version", text)
                for word in words:
                    self.assertIn(word, text)
        door_help = self.answer(REGDOOR, "--help")
        for variable in ENVIRONMENT:
            self.assertIn(variable, door_help)

    def test_other_command_lines_are_read_as_always(self):
        # "--help" beside another word is a configuration file name like any other: the
        # door looks for its board and ends with the fatal error and the error file.
        directory = tempfile.mkdtemp(prefix="regdoor-help-")
        self.addCleanup(shutil.rmtree, directory, ignore_errors=True)
        run = HeadlessRun(self, REGDOOR, ["--help", "NOWHERE"], directory, rate=WAIT_OUT)
        self.assertEqual(run.wait_exit(), 99)
        self.assertIn((Path(directory) / "$door.err").read_bytes(),
                      [error_file("Error: Can't open: NOWHERE\\PCBOARD.SYS", minute=m)
                       for m in run.clock.minutes()])

    def test_a_command_line_the_program_cannot_take_ends_with_a_hint(self):
        # regdoor's usage error as ever (the error file, the pause, 99), then the hint;
        # regsetup says so before it touches anything.
        cases = ((REGDOOR, [], 99, DOOR_HINT),
                 (REGDOOR, ["-h"], 99, DOOR_HINT),
                 (REGDOOR, ["--bogus"], 99, DOOR_HINT),
                 (REGSETUP, ["-h"], 1, SETUP_HINT.format("-h")),
                 (REGSETUP, ["--bogus", "x"], 1, SETUP_HINT.format("--bogus")),
                 (REGSETUP, ["--help", "x"], 1, SETUP_HINT.format("--help")))
        for program, args, code, said in cases:
            with self.subTest([program.name, *args]):
                directory = Path(tempfile.mkdtemp(prefix="usage-"))
                self.addCleanup(shutil.rmtree, directory, ignore_errors=True)
                run = HeadlessRun(self, program, args, directory, rate=WAIT_OUT)
                self.assertEqual(run.wait_exit(), code)
                self.assertEqual(run.stderr(), said)
                if program is REGDOOR:
                    self.assertIn((directory / "$door.err").read_bytes(),
                                  [error_file(USAGE_ERROR, minute=m) for m in run.clock.minutes()])
                else:
                    self.assertEqual(list(directory.iterdir()), [], "no file is touched")


if __name__ == "__main__":
    unittest.main()
