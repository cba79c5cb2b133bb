"""Runs build/regsetup under its own tmux server (80 x 25) as a sysop would: keys typed in,
the screen read back row by row, the exit code taken from a small wrapper shell. Its
clock is faked and fast, so that the title's pause and the waits between tries pass
quickly."""

import os
import pathlib
import shlex
import subprocess
import tempfile
import uuid

from regdoor_harness import BUILD_DIR, FAST, START, bf as board_fixture, faked_clock
from waiting import wait_until

REGSETUP = BUILD_DIR / "regsetup"

SETTINGS = "TVNREGIS.DAT"
TITLE_ROW_12 = " " * 18 + "TVN Registration Setup Program version 2.2"


class Regsetup:
    """One run of regsetup in a fresh directory (or the one given), with TVNREGIS.DAT
    holding settings when they are given. With start=False the test lays out the
    directory first and calls start() itself. env adds variables to regsetup's
    environment (LD_PRELOAD, for one). With stderr, regsetup's standard error goes to a
    file of its own (stderr() reads it) instead of the terminal. rate: the faked clock's
    (REAL: real time)."""

    def __init__(self, settings=None, columns=80, rows=25, directory=None, start=True,
                 env=None, stderr=False, rate=FAST):
        self._temp = None
        if directory is None:
            self._temp = tempfile.TemporaryDirectory(prefix="regsetup-")
            directory = self._temp.name
        self.dir = pathlib.Path(directory)
        self.socket = f"regsetup-{os.getpid()}-{uuid.uuid4().hex[:10]}"
        self.rc_file = self._file("rc")
        self.columns, self.rows = columns, rows
        self._autostart = start
        self.env = dict(env or {})
        self.rate = rate
        self._stderr = stderr
        if settings is not None:
            self.write_settings(settings)

    # -- life cycle

    def start(self):
        # The shell survives a Ctrl-C meant for regsetup (trap), records regsetup's pid, its
        # exit code and the terminal's mode before and after, and stays, so the screen can
        # still be read after the program ended.
        q = lambda path: shlex.quote(str(path))  # noqa: E731
        # The added variables and the clock's reach regsetup alone, not tmux or the shell
        # around it.
        added = faked_clock.environment(START, self.rate, {
            "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", ""), **self.env})
        program = " ".join(["env", *(q(f"{k}={v}") for k, v in added.items()), q(REGSETUP)])
        if self._stderr:
            program += f" 2> {q(self._file('stderr'))}"
        inner = f"echo $$ > {q(self._file('pid'))}; exec {program}"
        # regsetup starts once the pane's output is recorded: a run that ends at once would
        # otherwise be over before the recording begins.
        command = (f"tmux -L {q(self.socket)} wait-for go; "
                   f"cd {q(self.dir)}; trap : INT; stty -g > {q(self._file('before'))}; "
                   f"sh -c {q(inner)}; rc=$?; "
                   f"stty -g > {q(self._file('after'))}; echo $rc > {q(self.rc_file)}; "
                   "exec sleep 600")
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("PC_CONSOLE", None)
        env.pop("TMUX", None)
        subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", "new-session", "-d",
                        "-x", str(self.columns), "-y", str(self.rows), command],
                       check=True, env=env)
        subprocess.run(self._tmux("set-option", "-g", "status", "off"), check=True)
        subprocess.run(self._tmux("pipe-pane", "-t", "0", "-o",
                                  f"cat >> {q(self._file('terminal'))}"), check=True)
        subprocess.run(self._tmux("wait-for", "-S", "go"), check=True)
        return self

    def close(self):
        subprocess.run(self._tmux("kill-server"), stderr=subprocess.DEVNULL)
        for what in ("rc", "pid", "before", "after", "stderr", "terminal"):
            self._file(what).unlink(missing_ok=True)
        if self._temp is not None:
            self._temp.cleanup()

    def __enter__(self):
        return self.start() if self._autostart else self

    def __exit__(self, *exc):
        self.close()

    def _file(self, what):
        return self.dir.parent / f".{self.socket}.{what}"

    def pid(self):
        """regsetup's process id."""
        self.wait_for(lambda screen: self._file("pid").exists(), "the pid file")
        return int(self._file("pid").read_text())

    def stderr(self):
        return self._file("stderr").read_text()

    def drawn(self):
        """How many bytes regsetup has written to the terminal so far (since just after
        its start)."""
        terminal = self._file("terminal")
        return terminal.stat().st_size if terminal.exists() else 0

    def terminal_output(self):
        """Everything regsetup has written to the terminal so far."""
        terminal = self._file("terminal")
        return terminal.read_bytes().decode("utf-8", "replace") if terminal.exists() else ""

    def terminal_modes(self):
        """The terminal's stty settings before regsetup started and after it ended."""
        return self._file("before").read_text(), self._file("after").read_text()

    def _tmux(self, *args):
        return ["tmux", "-L", self.socket, *args]

    # -- keys

    def keys(self, *keys):
        """tmux key names (Enter, Escape, F1, M-x, Right, C-c, BSpace)."""
        subprocess.run(self._tmux("send-keys", "-t", "0", *keys), check=True)

    def type(self, text):
        """Literal text."""
        if text:
            subprocess.run(self._tmux("send-keys", "-t", "0", "-l", "--", text), check=True)

    def bytes(self, data):
        """Raw bytes as the terminal would send them."""
        subprocess.run(self._tmux("send-keys", "-t", "0", "-H", *[f"{b:02x}" for b in data]),
                       check=True)

    def line(self, text):
        self.type(text)
        self.keys("Enter")

    def resize(self, columns, rows):
        subprocess.run(self._tmux("resize-window", "-t", "0", "-x", str(columns),
                                  "-y", str(rows)), check=True)
        self.columns, self.rows = columns, rows

    # -- screen

    def screen(self):
        out = subprocess.run(self._tmux("capture-pane", "-p", "-t", "0"), check=True,
                             capture_output=True, text=True).stdout
        lines = out.split("\n")[:self.rows]
        return lines + [""] * (self.rows - len(lines))

    def row(self, number):
        """Row 1..25 without its trailing blanks (tmux does not keep them)."""
        return self.screen()[number - 1].rstrip()

    def cursor(self):
        """(column, row), both from 1."""
        out = subprocess.run(self._tmux("display-message", "-p", "-t", "0",
                                        "#{cursor_x} #{cursor_y}"),
                             check=True, capture_output=True, text=True).stdout.split()
        return int(out[0]) + 1, int(out[1]) + 1

    def wait_for(self, predicate, what, timeout=15.0):
        """The screen's rows once predicate(rows) holds."""
        def shown():
            screen = self.screen()
            return screen if predicate(screen) else None
        return wait_until(shown, what, timeout, state=lambda: "\n".join(self.screen()))

    def wait_row(self, number, text, timeout=15.0):
        """Until row number reads text (placed by column: leading blanks count)."""
        return self.wait_for(lambda s: s[number - 1].rstrip() == text,
                             f"row {number} = {text!r}", timeout)

    def wait_text(self, text, timeout=15.0):
        return self.wait_for(lambda s: any(text in r for r in s), repr(text), timeout)

    def exit_text(self):
        return self.rc_file.read_text().strip() if self.rc_file.exists() else ""

    def wait_exit(self, timeout=20.0):
        return int(wait_until(self.exit_text, "regsetup's end", timeout,
                              state=lambda: "\n".join(self.screen())))

    # -- files

    @property
    def settings_path(self):
        return self.dir / SETTINGS

    def write_settings(self, data):
        self.settings_path.write_bytes(bytes(data))

    def settings(self):
        return self.settings_path.read_bytes()


def at(column, text):
    """A row as the screen shows it: text placed at a column (from 1)."""
    return " " * (column - 1) + text


def accept_levels_keys():
    """Keys that keep all eight values: no change, then confirm."""
    return "ny" * 8


def accept_questions_keys():
    """Accept the 50 user questions, the 25 sysop questions and the phrase."""
    return "a" * 76


def zero_amount_low_bytes(image):
    """What a save makes of amounts: bytes 0 and 1 of each MbfDouble zero."""
    image = bytearray(image)
    for offset in (90, 98, 106):
        image[offset:offset + 2] = b"\0\0"
    return image


def mbf_as_saved(value):
    """An amount as regsetup stores it: 39 fraction bits, bytes 0 and 1 zero."""
    amount = bytearray(board_fixture.encode_mbf_double(value))
    amount[0:2] = b"\0\0"
    return bytes(amount)
