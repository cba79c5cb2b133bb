"""regsetup meeting another program on TVNREGIS.DAT: two runs saving at the same moment,
two first runs creating the file at once, and a save while a door has the file open. The
save waits its turn instead of failing, and the file is always one run's whole record,
with the bytes beyond it kept and no passing file left beside it."""

import shutil
import tempfile
import threading
import unittest
from pathlib import Path

from fault_harness import setup_env
from host_process import HOLD_FILE, READ_DENY_WRITE, Holder
from regsetup_session import (SETTINGS, TITLE_ROW_12, Regsetup, accept_levels_keys,
                              accept_questions_keys, at, board_fixture)
from waiting import wait_until

TAIL = bytes(range(256)) * 3   # bytes past the record, from some other program
LOG_QUESTION = at(15, "Do you want to write answers to the callers log? Y/N")
SAVE_TIMEOUT = 90        # five tries 3 s apart, then the title; generous for sanitizers


def door_directory(test):
    """An empty directory for the runs; the sessions keep their own files beside it."""
    root = Path(tempfile.mkdtemp(prefix="regsetup-shared-"))
    test.addCleanup(shutil.rmtree, root, ignore_errors=True)
    directory = root / "DOOR"
    directory.mkdir()
    return directory


def files_in(directory):
    return sorted(p.name for p in directory.iterdir())


def session(test, directory, **options):
    s = Regsetup(directory=directory, start=False, **options)
    test.addCleanup(s.close)
    return s


def at_once(*actions):
    """Runs the actions in threads let go together."""
    barrier = threading.Barrier(len(actions))
    threads = [threading.Thread(target=lambda a=a: (barrier.wait(), a())) for a in actions]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


def to_the_log_question(s, full_level):
    """Through every screen with the first level changed, up to the last question."""
    s.wait_row(18, at(26, "Current Level is set at 15"), timeout=30)
    s.type("y")
    s.wait_row(21, at(14, "What new value for lowest fully registered user"))
    s.line(str(full_level))
    s.wait_row(24, at(29, "Is this correct y/N"))
    s.type("y" + "ny" * 7)
    s.wait_row(7, at(25, "Editing User Conference String"))
    s.type("yy" + accept_questions_keys())
    s.wait_row(7, LOG_QUESTION)


def accept_all_keys(log_answers="y"):
    return accept_levels_keys() + "yy" + accept_questions_keys() + log_answers


class ConcurrentRuns(unittest.TestCase):
    def assert_saved(self, s):
        """The run saved: the title again, exit code 0, no run-time error."""
        code = s.wait_exit(timeout=SAVE_TIMEOUT)
        screen = "\n".join(s.screen())
        self.assertEqual(code, 0, screen)
        self.assertNotIn("Runtime error", screen)
        self.assertEqual(s.row(12), TITLE_ROW_12)

    def test_two_saves_at_the_same_moment_leave_one_whole_record(self):
        directory = door_directory(self)
        (directory / SETTINGS).write_bytes(board_fixture.build_reg_settings(tail=TAIL))
        told = {21: "y", 22: "n"}   # each run's first level and its log-answers answer
        runs = {level: session(self, directory) for level in told}
        at_once(*(s.start for s in runs.values()))
        for level, s in runs.items():
            to_the_log_question(s, level)
        at_once(*(lambda s=s, key=key: s.type(key) for s, key in zip(runs.values(), told.values())))
        for s in runs.values():
            self.assert_saved(s)

        outcomes = {level: board_fixture.build_reg_settings(
                        FullLevel=level, LogAnswers=key.upper(), tail=TAIL)
                    for level, key in told.items()}
        after = (directory / SETTINGS).read_bytes()
        self.assertIn(after, outcomes.values(), f"{len(after)} bytes, starting {after[:4]!r}")
        self.assertEqual(files_in(directory), [SETTINGS])

    def test_two_first_runs_at_once_make_one_default_record(self):
        directory = door_directory(self)
        runs = [session(self, directory) for _ in range(2)]
        at_once(*(s.start for s in runs))
        for s in runs:
            s.wait_row(18, at(26, "Current Level is set at 15"), timeout=30)
        default = board_fixture.build_reg_settings()
        self.assertEqual((directory / SETTINGS).read_bytes(), default)
        self.assertEqual(files_in(directory), [SETTINGS])
        at_once(*(lambda s=s: s.type(accept_all_keys()) for s in runs))
        for s in runs:
            self.assert_saved(s)
        self.assertEqual((directory / SETTINGS).read_bytes(), default)
        self.assertEqual(files_in(directory), [SETTINGS])


@unittest.skipUnless(HOLD_FILE.exists(), f"{HOLD_FILE} is not built")
class SaveWhileADoorReads(unittest.TestCase):
    def run_to_the_save(self, directory, before, **options):
        """A run on before (options as Regsetup's), answering its last question while a
        door holds the file (TVNREGIS.DAT opened as the door opens it, until let go)."""
        (directory / SETTINGS).write_bytes(before)
        s = session(self, directory, **options)
        s.start()
        s.wait_row(18, at(26, "Current Level is set at 15"), timeout=30)
        s.type(accept_all_keys(log_answers=""))
        s.wait_row(7, LOG_QUESTION)
        holder = Holder(self, directory / SETTINGS, READ_DENY_WRITE)
        s.type("n")
        return s, holder

    def test_the_save_waits_until_the_door_lets_go(self):
        directory = door_directory(self).resolve()  # as the fault shim logs the paths
        before = board_fixture.build_reg_settings(tail=TAIL)
        calls = directory.parent / "calls.log"
        # Every open and close of the file is logged; a slower clock leaves seconds for
        # letting go while tries are left.
        s, holder = self.run_to_the_save(
            directory, before, rate=4, env=setup_env(directory, calls, 0, "kill", "all"))
        start = len(calls.read_text().splitlines())

        def refused_tries():
            return sum(1 for line in calls.read_text().splitlines()[start:]
                       if line.split()[1:] == ["close", str(directory / SETTINGS)])
        wait_until(lambda: refused_tries() >= 2, "two tries refused", SAVE_TIMEOUT,
                   state=lambda: calls.read_text())
        self.assertFalse(s.rc_file.exists(), "\n".join(s.screen()))
        self.assertEqual((directory / SETTINGS).read_bytes(), before)
        holder.let_go()
        code = s.wait_exit(timeout=SAVE_TIMEOUT)
        self.assertEqual(code, 0, "\n".join(s.screen()))
        self.assertEqual((directory / SETTINGS).read_bytes(),
                         board_fixture.build_reg_settings(LogAnswers="N", tail=TAIL))
        self.assertEqual(files_in(directory), [SETTINGS])

    def test_a_door_holding_through_every_try_is_runtime_error_5(self):
        directory = door_directory(self)
        before = board_fixture.build_reg_settings(tail=TAIL)
        s, _ = self.run_to_the_save(directory, before)
        self.assertEqual(s.wait_exit(timeout=SAVE_TIMEOUT), 5)
        s.wait_text("Runtime error 5")
        self.assertEqual((directory / SETTINGS).read_bytes(), before)
        self.assertEqual(files_in(directory), [SETTINGS])


if __name__ == "__main__":
    unittest.main()
