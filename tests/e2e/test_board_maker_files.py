"""PCBOARD.SYS in the forms the board writes: the 128 bytes of 14.x, and the longer files
of 14.5 and later, which go on with an extended part the board reads back after the door
(146 bytes without high-conference bitmaps; 212 with bitmaps up to conference 303, the
caller in conference 300 as a 16-bit number). On a remote call the door writes the file back with
its bytes from 128 on as the board wrote them, in one write: after a normal end, after a
call that ended inside the door (blank from byte 9 to 127 only), and whichever change of
the file a kill comes just before (each file then old or new, whole)."""

import unittest
from pathlib import Path

from fault_harness import (LOGGED_OFF, NORMAL_END, SHIM, FileStates, door_run, in_parallel,
                           writes_to)
from regdoor_harness import DOOR_READY, bf
from remote_harness import REMOTE_READY

SYS = "PCBOARD.SYS"
FORMS = {
    128: {},
    146: {"size": 146, "UseAnsi": 1, "CodePage": 850, "Conference": 7, "ConferenceWord": 7},
    # Byte 111 at 255: the node number is the file's last word.
    212: {"size": 212, "ConferenceWord": 300, "HighConfJoined": [40, 300],
          "HighConfScanned": [300], "NodeWord": 2, "patches": {111: b"\xff"}},
}
ENDS = (NORMAL_END, LOGGED_OFF)
# The 128-byte file's write-back is swept in test_crash_safety.py.
KILLED_FORMS = (146, 212)


@unittest.skipUnless(DOOR_READY and REMOTE_READY and SHIM.exists(),
                     "regdoor, the fault shim, tmux or faketime is missing")
class BoardMakerForms(FileStates):
    WORKERS = 4  # runs at a time

    def test_bytes_from_128_on_come_back_as_the_board_wrote_them(self):
        cases = [(size, end) for size in FORMS for end in ENDS]
        logged = in_parallel(lambda case: door_run(self, case[1], pcboard_sys=FORMS[case[0]]),
                             cases, self.WORKERS)
        kills = []
        for (size, end), outcome in zip(cases, logged):
            with self.subTest(size=size, logs_off=end.logs_off):
                self.assertEqual(outcome.code, 0)
                self.assert_files(outcome, "new")
                self.assertEqual(writes_to(outcome.changes, SYS), 1)
                back = outcome.after[SYS]
                self.assertEqual(back[128:], outcome.states[SYS]["old"][0][128:])
                if size == 212:
                    self.assertEqual(bf.read_pcboard_sys(back)["ConferenceWord"], 300)
            if size in KILLED_FORMS:
                kills += [(size, end, n) for n, (_, path) in enumerate(outcome.changes, 1)
                          if Path(path).name == SYS]
        self.assertTrue(kills)
        killed = in_parallel(
            lambda kill: door_run(self, kill[1], at=kill[2], pcboard_sys=FORMS[kill[0]]), kills,
            self.WORKERS)
        for (size, end, n), outcome in zip(kills, killed):
            with self.subTest(size=size, logs_off=end.logs_off, change=n):
                self.assertNotEqual(outcome.code, 0)
                self.assertEqual(len(outcome.changes), n)  # killed just before change n
                self.assert_files(outcome)


if __name__ == "__main__":
    unittest.main()
