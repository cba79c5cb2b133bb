"""File failures end regsetup with "Runtime error N" on the console, N as exit code, and the
file as it was."""

import os
import stat
import unittest

from fault_harness import SHIM, setup_env
from regsetup_session import Regsetup, accept_levels_keys, accept_questions_keys, at


class FileErrors(unittest.TestCase):
    def test_a_short_file_or_a_directory_ends_before_the_title(self):
        cases = [("short file", lambda path: path.write_bytes(b"\x0f" * 19569), 100),
                 ("directory", lambda path: path.mkdir(), 5),
                 ("link to a device", lambda path: path.symlink_to("/dev/null"), 5)]
        for name, make, number in cases:
            with self.subTest(name), Regsetup(start=False) as s:
                make(s.settings_path)
                before = s.settings() if s.settings_path.is_file() else None
                kind = stat.S_IFMT(os.lstat(s.settings_path).st_mode)
                s.start()
                self.assertEqual(s.wait_exit(), number)
                s.wait_text(f"Runtime error {number}")
                self.assertNotIn("TVN Registration", "".join(s.screen()))  # no title
                self.assertEqual(stat.S_IFMT(os.lstat(s.settings_path).st_mode), kind)
                if before is not None:
                    self.assertEqual(s.settings(), before)

    @unittest.skipUnless(SHIM.exists(), "the fault shim is missing")
    def test_a_failed_write_at_the_save_is_error_101(self):
        # The disk is full at the save: the load works, the new file's write (the third
        # change in the directory: a close, the new file made, its write) cannot, and the
        # old file stays.
        old = bytes(19570)
        with Regsetup(old, start=False) as s:
            s.env.update(setup_env(s.dir.resolve(), "", at=3, do="ENOSPC", calls="changes"))
            s.start()
            s.wait_row(18, at(26, "Current Level is set at 0"))
            s.type(accept_levels_keys() + "yy" + accept_questions_keys() + "n")
            self.assertEqual(s.wait_exit(), 101)
            s.wait_text("Runtime error 101")
            self.assertEqual(s.settings(), old)
            self.assertEqual(os.listdir(s.dir), [s.settings_path.name])


if __name__ == "__main__":
    unittest.main()
