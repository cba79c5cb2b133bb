"""The programs as processes of the host: the CPU time they have used, and another program
of the PC holding one of their files open (build/hold_file)."""

import os
import subprocess
from pathlib import Path

from regdoor_harness import BUILD_DIR

HOLD_FILE = BUILD_DIR / "hold_file"
DENY_ALL = 0x12         # read/write access, deny all
READ_DENY_WRITE = 0x20  # the door's open of TVNREGIS.DAT


def cpu_seconds(pid):
    """User and system time the process has used so far."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Holder:
    """Another program of the PC holding path open in a DOS access and sharing mode until
    let go (at the latest when the test ends). It names the file in its own directory: a
    host path is no DOS name."""

    def __init__(self, test, path, mode):
        self.process = subprocess.Popen([str(HOLD_FILE), Path(path).name, hex(mode)],
                                        cwd=Path(path).parent, stdout=subprocess.PIPE,
                                        text=True)
        test.addCleanup(self.let_go)
        test.assertEqual(self.process.stdout.readline().strip(), "held")

    def let_go(self):
        if self.process.returncode is None:
            self.process.kill()
            self.process.communicate()
