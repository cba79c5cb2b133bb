"""The door's console on the sysop's terminal: the report lines of a held file come one by
one as the tries fail, the last screen stays after an ending signal, a terminal smaller
than 80 x 25 is told of once, so is a terminal type unknown, a terminal without UTF-8
shows ASCII look-alikes of the PC's glyphs, and a terminal that grows takes the status
line to its new last rows."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from host_process import DENY_ALL, Holder, cpu_seconds
from regdoor_harness import REAL, REGDOOR, DoorRun, answers_blocks, make_board, needs_door
from sysop_console import QUESTION, board_for, start, wait_status
from waiting import wait_until

REPORT = " DOS error [ACCESS DENIED] on file [TVNREGIS.DAT] during [OPEN]"
FATAL_PAUSE = "(15 second delay) Press (Enter):"
# Runs the door's command line, recording the terminal's mode before and after it in the
# directory given first.
MODES = 'stty -g > "$0/before"; "$@"; rc=$?; stty -g > "$0/after"; exit $rc'


def door_pid(run):
    """The door's process, found among the descendants of the console's shell."""
    def found():
        pending = [run._tmux("display-message", "-p", "#{pane_pid}").stdout.strip()]
        while pending:
            pid = pending.pop()
            try:
                if Path(f"/proc/{pid}/exe").resolve() == REGDOOR.resolve():
                    return int(pid)
                pending += Path(f"/proc/{pid}/task/{pid}/children").read_text().split()
            except OSError:
                continue
        return None
    return wait_until(found, "the door's process", timeout=10, state=run.screen)


def text_rows(screen):
    """The rows from the first to the last that hold text, trailing blanks cut."""
    rows = [row.rstrip() for row in screen.splitlines()]
    marked = [n for n, row in enumerate(rows) if row]
    return rows[marked[0]:marked[-1] + 1] if marked else []


def rows_of(screen, count):
    """The screen's count rows, trailing blanks cut."""
    rows = [row.rstrip() for row in screen.splitlines()]
    return rows + [""] * (count - len(rows))


def terminal_after_end(run):
    """Everything on the terminal once the door has ended (the scrollback too), as rows,
    the cursor's row among them, and whether the alternate screen is still on."""
    history = run._tmux("capture-pane", "-p", "-S", "-").stdout.split("\n")[:-1]
    cursor_y, alternate, rows = run._tmux(
        "display-message", "-p", "#{cursor_y} #{alternate_on} #{history_size}").stdout.split()
    return [row.rstrip() for row in history], int(cursor_y) + int(rows), alternate == "1"


@needs_door
class HeldFileReports(unittest.TestCase):
    def test_each_failed_try_is_reported_on_the_screen_as_it_fails(self):
        board = board_for(self)
        Holder(self, board.door_dir / "TVNREGIS.DAT", DENY_ALL)
        # Real time: the gaps between the tries and the CPU used meanwhile are measured.
        run = DoorRun(self, board, rate=REAL).start()
        run.wait_for(REPORT)
        pid = door_pid(run)
        cpu_at_first = cpu_seconds(pid)
        shown = []  # (moment, report lines on the screen) at every change of their number

        def fifth_shown():
            count = run.screen().count(REPORT)
            if not shown or count != shown[-1][1]:
                shown.append((time.monotonic(), count))
            return count >= 5
        wait_until(fifth_shown, "the fifth report", state=lambda: shown, give_up=run.ended)
        self.assertEqual([count for _, count in shown], [1, 2, 3, 4, 5])
        for (before, _), (after, _) in zip(shown, shown[1:]):
            self.assertGreater(after - before, 2.5)  # each try 3 seconds after the one before
        self.assertLess(cpu_seconds(pid) - cpu_at_first, 0.5)  # 12 s of waiting
        run.wait_for(FATAL_PAUSE)
        run.type("")
        self.assertEqual(run.wait_exit(), 99)


@needs_door
class LastScreen(unittest.TestCase):
    def end_by(self, number):
        """The door at its question ended by the signal: the terminal afterwards, the rows
        that held text before the signal, and the minutes past the logon it ended at."""
        run = DoorRun(self, board_for(self))
        run.launcher = ["sh", "-c", MODES, str(run.work)]
        run.start().wait_for(QUESTION)
        before = text_rows(run.wait_for("(Home)=Help"))
        os.kill(door_pid(run), number)
        run.wait_exit()
        self.assertEqual((run.work / "before").read_text(), (run.work / "after").read_text())
        return terminal_after_end(run), before, run.clock.minutes()

    def test_sigint_leaves_the_screen_it_ends_on(self):
        (rows, cursor, alternate), before, _ = self.end_by(signal.SIGINT)
        self.assertFalse(alternate)
        self.assertEqual(rows[cursor - len(before):cursor], before)
        self.assertEqual(rows[cursor], "")  # the shell's prompt comes below

    def test_sigterm_leaves_the_closing_screen_of_the_door(self):
        (rows, cursor, alternate), _, minutes = self.end_by(signal.SIGTERM)
        self.assertFalse(alternate)
        text = "\n".join(rows[:cursor])
        self.assertIn("Thanks for using the TVN Online Registration Door", text)
        used = "|".join(str(m + 1) for m in minutes)
        self.assertRegex(text, rf"(?m)^Minutes Used: ({used})$")
        self.assertEqual(rows[cursor], "")


@needs_door
class SmallTerminal(unittest.TestCase):
    def test_is_told_once_and_the_door_goes_on(self):
        for columns, rows in ((70, 25), (80, 20)):
            with self.subTest(columns=columns, rows=rows):
                board = board_for(self)
                run = DoorRun(self, board, size=(columns, rows)).start()
                run.answer(QUESTION, "Ann")
                run.answer("Bulletin Board?", "n")
                self.assertEqual(run.wait_exit(), 0)
                note = (f"regdoor needs a terminal of at least 80 x 25 "
                        f"(this one is {columns} x {rows})")
                self.assertEqual(run.terminal_output().count(note), 1)
                self.assertIn(board.answers.read_bytes(), answers_blocks(
                    "SAMPLE ONE", [(QUESTION, "Ann")], run.clock.minutes()))

    def test_grown_to_80_x_25_it_has_the_status_line_on_its_last_two_rows(self):
        run = DoorRun(self, board_for(self), size=(70, 20)).start()
        run.wait_for(QUESTION)
        before = rows_of(run.wait_until_shown(
            lambda screen: "(Local) SAMPLE ONE" in rows_of(screen, 20)[18],
            "the status line on rows 19-20"), 20)
        run._tmux("resize-window", "-x", "80", "-y", "25")
        top, _ = wait_status(run, "(Home)=Help")
        self.assertIn("(Local) SAMPLE ONE", top)
        after = rows_of(run.screen(), 25)
        self.assertIn(QUESTION, after[:18])
        self.assertEqual(after[:18], before[:18])  # the window as it was
        self.assertEqual(after[18:23], [""] * 5)  # no status line left in it


@needs_door
class UnknownTerminalType(unittest.TestCase):
    def test_the_dark_console_is_told_of_in_a_line_led_by_the_programs_name(self):
        board = make_board(self, pcboard_dat=False)  # a door that ends by itself
        errors = Path(tempfile.mkdtemp(prefix="regdoor-stderr-")) / "stderr"
        self.addCleanup(shutil.rmtree, errors.parent)
        run = DoorRun(self, board, env={"TERM": "no-such-terminal"}, stderr=errors).start()
        self.assertEqual(run.wait_exit(), 99)
        self.assertEqual(errors.read_text().splitlines()[0],
                         'regdoor: console: terminal type "no-such-terminal" is unknown; '
                         "the screen is not shown")


# Box corners and lines, arrows and triangles, shades and a block, accented letters, a
# peseta sign (the right and left arrows are the file's end and the escape character).
GLYPHS = b"\xc9\xcd\xcd\xbb \x18\x19\x1e\x1f\x10\x11 \xb0\xb1\xb2\xdb \x82t\x82 \x9e"
SHOWN = {"C.UTF-8": "╔══╗ ↑↓▲▼►◄ ░▒▓█ été ₧", "C": "+--+ ^v^v>< #### ete P"}


@needs_door
class Glyphs(unittest.TestCase):
    def show_glyphs(self, locale, env=None):
        """The door showing GLYPHS before its question under the locale: its run."""
        board = board_for(self, door_config={"PreQuestionsFile": "GLYPHS"})
        (board.door_dir / "GLYPHS").write_bytes(GLYPHS + b"\r\n")
        return start(self, board, env={"LANG": locale, "LC_ALL": locale, **(env or {})})

    def test_each_locale_shows_the_glyphs_it_has_and_look_alikes_for_the_rest(self):
        for locale, shown in SHOWN.items():
            with self.subTest(locale=locale):
                self.show_glyphs(locale).wait_for(shown)

    def test_a_latin1_terminal_keeps_its_letters(self):
        locales = Path(tempfile.mkdtemp(prefix="regdoor-locale-"))
        self.addCleanup(shutil.rmtree, locales, ignore_errors=True)
        made = locales / "en_US.ISO-8859-1"
        subprocess.run(["localedef", "-i", "en_US", "-f", "ISO-8859-1", str(made)],
                       capture_output=True)  # warnings give a code other than 0
        if not made.exists():
            self.skipTest("localedef could not make a Latin-1 locale")
        run = self.show_glyphs(made.name, env={"LOCPATH": str(locales)})
        run.wait_for("+--+ ^v^v>< ####")
        self.assertIn(b"\xe9t\xe9 P", run.log.read_bytes())


if __name__ == "__main__":
    unittest.main()
