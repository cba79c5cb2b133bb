"""The programs started as a service manager or a board's door launcher starts them: no
console (a session of their own with no controlling terminal, and PC_CONSOLE=none),
standard input from /dev/null, standard output and standard error kept apart for the test.

HeadlessRun runs one program on a fast faked clock (rate REAL: real time; clock reads it);
env values of None leave a variable out. Variables of the PC (PC_*) come only from env,
never from the test's own environment."""

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

from host_process import cpu_seconds
from regdoor_harness import FAST, START, faked_clock
from waiting import wait_for_exit


class HeadlessRun:
    def __init__(self, test, program, args, cwd, env=None, pass_fds=(), start=START, rate=FAST,
                 launcher=()):
        self.work = Path(tempfile.mkdtemp(prefix="headless-"))
        test.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        base = {k: v for k, v in os.environ.items() if not k.startswith("PC_")}
        wanted = {"PC_CONSOLE": "none", **(env or {})}
        environment = faked_clock.environment(start, rate, {
            **base, **{k: v for k, v in wanted.items() if v is not None}})
        self.clock = faked_clock.Clock(rate)
        with open(self.work / "stdout", "wb") as out, open(self.work / "stderr", "wb") as err:
            self.process = subprocess.Popen(
                [*launcher, str(program), *args], cwd=cwd, env=environment, pass_fds=pass_fds,
                stdin=subprocess.DEVNULL, stdout=out, stderr=err, start_new_session=True)
        test.addCleanup(self._stop)

    def _stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def wait_exit(self, timeout=90):
        return wait_for_exit(self.process, "the program", timeout, state=self.stderr)

    def stdout(self):
        return (self.work / "stdout").read_bytes()

    def stderr(self):
        return (self.work / "stderr").read_text("utf-8")

    def cpu_seconds(self):
        """User and system time used so far."""
        return cpu_seconds(self.process.pid)
