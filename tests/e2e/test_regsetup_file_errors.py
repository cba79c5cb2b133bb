"""File failures end regsetup with "Runtime error N" on the console, N as exit code, and the
file as it was."""

import os
import unittest

from regsetup_session import Regsetup, accept_levels_keys, accept_questions_keys, at


class FileErrors(unittest.TestCase):
    def test_a_short_file_or_a_directory_ends_before_the_title(self):
        cases = [("short file", lambda path: path.write_bytes(b"\x0f" * 19569), 100),
                 ("directory", lambda path: path.mkdir(), 5)]
        for name, make, number in cases:
            with self.subTest(name), Regsetup(start=False) as s:
                make(s.settings_path)
                before = s.settings() if s.settings_path.is_file() else None
                s.start()
                self.assertEqual(s.wait_exit(), number)
                s.wait_text(f"Runtime error {number}")
                self.assertNotIn("TVN", "".join(s.screen()))
                if before is not None:
                    self.assertEqual(s.settings(), before)

    def test_a_failed_write_at_the_save_is_error_101(self):
        # A device that reads as zeros and is always full: the load works, the save cannot.
        with Regsetup(start=False) as s:
            os.symlink("/dev/full", s.settings_path)
            s.start()
            s.wait_row(18, at(26, "Current Level is set at 0"))
            s.type(accept_levels_keys() + "yy" + accept_questions_keys() + "n")
            self.assertEqual(s.wait_exit(), 101)
            s.wait_text("Runtime error 101")


if __name__ == "__main__":
    unittest.main()
