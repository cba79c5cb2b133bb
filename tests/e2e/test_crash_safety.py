"""Crash sweeps: whatever change of the door's write-back or of regsetup's save a kill
comes just before, every file it writes is left whole, with its old bytes or its new ones
(built from the layouts). A first run only logs the changes (fault_harness); then one run
for each change N is killed just before it.

- The door: the write-back at a normal end (USERS upgraded, PCBOARD.SYS written back as
  read) and after a call ended inside the door (the record logged off, PCBOARD.SYS blank
  from byte 9), with the answers file holding whole blocks only; on a remote call.
- regsetup: the save (a nameless new file put in place over TVNREGIS.DAT by a rename,
  the bytes past the record carried over) and a first run's default file.

What a call that fails (rather than a kill) leaves is swept in test_fault_sweep.py.
"""

import os
import shutil
import signal
import unittest

from fault_harness import (BOARD_FILES, DEFAULT_SETTINGS, LOGGED_OFF, NEW_SETTINGS, NORMAL_END,
                           OLD_SETTINGS, SETTINGS_FILE, SHIM, FileStates,
                           change_the_last_question, door_run, first_value_or_end, in_parallel,
                           setup_run, writes_to)
from regdoor_harness import DOOR_READY
from regsetup_session import REGSETUP
from remote_harness import REMOTE_READY


# ---------------------------------------------------------------- the door

@unittest.skipUnless(DOOR_READY and REMOTE_READY and SHIM.exists(),
                     "regdoor, the fault shim, tmux or faketime is missing")
class DoorWriteBack(FileStates):
    WORKERS = 4  # runs at a time

    def crash_sweep(self, end):
        # The run without faults writes the new bytes, each file in one write.
        logged = door_run(self, end)
        self.assertEqual(logged.code, 0)
        self.assert_files(logged, "new")
        for name in BOARD_FILES:
            self.assertEqual(writes_to(logged.changes, name), 1,
                             f"writes of {name}: {logged.changes}")
        outcomes = in_parallel(lambda n: door_run(self, end, at=n),
                               range(1, len(logged.changes) + 1), self.WORKERS)
        for n, outcome in enumerate(outcomes, 1):
            with self.subTest(change=n, what=logged.changes[n - 1]):
                self.assertNotEqual(outcome.code, 0)
                self.assertEqual(len(outcome.changes), n)  # killed just before change n
                self.assert_files(outcome)

    def test_a_kill_before_any_change_of_a_normal_end_leaves_every_file_whole(self):
        self.crash_sweep(NORMAL_END)

    def test_a_kill_before_any_change_after_a_hang_up_leaves_every_file_whole(self):
        self.crash_sweep(LOGGED_OFF)


# ---------------------------------------------------------------- regsetup's save

def stop_at_the_first_value(s):
    """Up to where a first run has made its file, then a stop from outside."""
    if first_value_or_end(s):
        os.kill(s.pid(), signal.SIGTERM)


@unittest.skipUnless(REGSETUP.exists() and SHIM.exists() and shutil.which("tmux"),
                     "regsetup, the fault shim or tmux is missing")
class SettingsSave(FileStates):
    WORKERS = 4  # runs at a time

    def assert_kills_leave(self, changes, run_at, **states):
        """run_at(n) is killed just before change n, for each of changes; after each kill
        TVNREGIS.DAT is in one of states and nothing else is left beside it."""
        outcomes = in_parallel(run_at, range(1, len(changes) + 1), self.WORKERS)
        for n, outcome in enumerate(outcomes, 1):
            with self.subTest(change=n, what=changes[n - 1]):
                self.assertEqual(outcome.code, 128 + signal.SIGKILL)
                self.assertEqual(len(outcome.changes), n)
                self.assert_one_of(outcome.files.get(SETTINGS_FILE), **states)
                self.assertEqual(outcome.strays(), set())

    def test_a_kill_before_any_change_of_the_save_leaves_the_old_file_or_the_new(self):
        logged = setup_run(OLD_SETTINGS, change_the_last_question)
        self.assertEqual(logged.code, 0)
        self.assertEqual(set(logged.files), {SETTINGS_FILE})
        self.assert_one_of(logged.files[SETTINGS_FILE], new=[NEW_SETTINGS])
        # Put in place in one step; the old file itself is never written to.
        self.assertIn(("rename", SETTINGS_FILE), logged.changes)
        self.assertEqual(writes_to(logged.changes, SETTINGS_FILE), 0)
        self.assert_kills_leave(
            logged.changes, lambda n: setup_run(OLD_SETTINGS, change_the_last_question, at=n),
            old=[OLD_SETTINGS], new=[NEW_SETTINGS])

    def test_a_kill_during_a_first_run_leaves_no_file_or_the_whole_default(self):
        logged = setup_run(None, stop_at_the_first_value)
        self.assertEqual(set(logged.files), {SETTINGS_FILE})
        self.assert_one_of(logged.files[SETTINGS_FILE], default=[DEFAULT_SETTINGS])
        self.assertTrue(logged.changes)
        self.assert_kills_leave(logged.changes, lambda n: setup_run(None, lambda s: None, at=n),
                                none=[None], default=[DEFAULT_SETTINGS])


if __name__ == "__main__":
    unittest.main()
