"""Runs build/regdoor on a board fixture at an 80x25 console under tmux, the way a sysop
and a caller at the board's console use it, and reads its files back.

Each run has its own tmux server (tmux -L <unique>) and board directory; the screen is
read with capture-pane, and everything the door wrote to the terminal is kept by
pipe-pane, so screens that the door leaves at its end can still be checked."""

import itertools
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest
import uuid
from pathlib import Path

from waiting import wait_until

SOURCE_DIR = Path(os.environ.get("REG_SOURCE_DIR", Path(__file__).resolve().parents[2]))
BUILD_DIR = Path(os.environ.get("REG_BUILD_DIR", SOURCE_DIR / "build"))
REGDOOR = BUILD_DIR / "regdoor"
sys.path.insert(0, str(SOURCE_DIR))

from tools import board_fixture as bf  # noqa: E402
from tools import faked_clock  # noqa: E402

FAST, WAIT_OUT, REAL = faked_clock.FAST, faked_clock.WAIT_OUT, faked_clock.REAL
DOOR_READY = REGDOOR.exists() and shutil.which("tmux") is not None
FAKETIME_READY = faked_clock.LIBRARY is not None
needs_door = unittest.skipUnless(DOOR_READY, f"{REGDOOR} is not built (or tmux is missing)")

START = "2025-03-01 12:00:00"   # every run starts at this local time
START_DATE, START_TIME = "03-01-25", "12:00"
STARS = b"*" * 62
CRLF = b"\r\n"


def questions(*texts, sysop_phrase=None, sysop_questions=()):
    """76 question texts: the user questions given, the sysop phrase (default kept), the
    sysop questions given, every other entry "Blank"."""
    entries = ["Blank"] * bf.QUESTION_COUNT
    entries[:len(texts)] = texts
    entries[50] = sysop_phrase or bf.DEFAULT_QUESTIONS[50]
    entries[51:51 + len(sysop_questions)] = sysop_questions
    return entries


def log_line(text):
    """One caller-log line: 62 columns and CR LF."""
    text = text.encode("cp437") if isinstance(text, str) else text
    return text[:62].ljust(62) + CRLF


def event_line(text):
    return log_line(b"      " + (text.encode("cp437") if isinstance(text, str) else text))


def timed_events(first, second, minutes):
    """The caller-log lines of two events that say when they came ("... at HH:MM"), each
    at one of the minutes past START_TIME, the first no later than the second."""
    return [event_line(f"{first} at {clock_after(a)}") + event_line(f"{second} at {clock_after(b)}")
            for a, b in itertools.combinations_with_replacement(minutes, 2)]


def answers_block(user_name, pairs, date=START_DATE, clock=START_TIME):
    """The answers-file block of one run: asterisks, From line, Q:/A: pairs."""
    name = user_name.encode("cp437").ljust(25)
    out = STARS + CRLF + b"From: " + name + f", {date} ({clock})".encode() + CRLF
    for question, answer in pairs:
        out += b"Q: " + question.encode("cp437") + CRLF + b"A: " + answer.encode("cp437") + CRLF
    return out


def answers_blocks(user_name, pairs, minutes, date=START_DATE):
    """The answers-file blocks of one run written at any of those minutes past START_TIME."""
    return [answers_block(user_name, pairs, date, clock_after(m)) for m in minutes]


def error_file(text, minute=0):
    """$door.err of one error at a minute past START_TIME, under the door's name."""
    header = f"{START_DATE} {clock_after(minute)} TVN Register Door 3.1 of 10-08-89".encode()
    return header + CRLF + b" " + text.encode() + CRLF


def user_date(date=START_DATE):
    """YYMMDD of an MM-DD-YY date, as USERS stores dates."""
    month, day, year = date.split("-")
    return f"{year}{month}{day}"


def clock_after(minutes):
    """HH:MM the given minutes after START_TIME."""
    hours, mins = map(int, START_TIME.split(":"))
    total = hours * 60 + mins + minutes
    return f"{total // 60 % 24:02d}:{total % 60:02d}"


def logoff_log(minutes, name="SAMPLE ONE", reason="Abnormally", node=""):
    """Caller-log lines of the door's own log-off a whole number of minutes after a logon
    at START_TIME: minutes used (the logon minute counts), the log-off line (with the node
    of a multi-node board, "(1)"), asterisks."""
    return (event_line(f"Minutes Used: {minutes + 1}")
            + log_line(f"{START_DATE} ({clock_after(minutes)}) {node} {name} Off {reason}")
            + log_line(STARS))


def logged_off(record_bytes, minutes, credit=0):
    """A USERS record (last on before today) after the log-off accounting of a call that
    began at START_TIME and ended the given minutes later."""
    return bf.build_user_record(base=record_bytes, LastDateOn=user_date(),
                                LastTimeOn=START_TIME, ElapsedToday=minutes + 1 - credit)


def next_year(date=START_DATE):
    """YYMMDD one year ahead of an MM-DD-YY date."""
    month, day, year = date.split("-")
    return f"{(int(year) + 1) % 100:02d}{month}{day}"


class DoorRun:
    """One run of the door at the console: start(), keys, screen, wait_exit(). launcher:
    a command that the door's command line is handed to, which runs it; size: the
    console's (columns, rows); stderr: a file for standard error (else it is the console's
    terminal, where the door writes no lines for the host); rate: the faked clock's
    (REAL: real time). clock reads the faked clock once the door is started."""

    def __init__(self, test, board, args=None, env=None, rate=FAST, start=START, launcher=(),
                 size=(80, 25), stderr=None):
        self.board = board
        self.args = board.args if args is None else args
        self.env = {**board.env, **(env or {})}
        self.work = Path(tempfile.mkdtemp(prefix="regdoor-run-"))
        self.server = f"regdoor-{uuid.uuid4().hex[:12]}"
        self.log = self.work / "terminal.log"
        self.rc_file = self.work / "rc"
        self.start_time, self.rate = start, rate
        self.clock = None
        self.launcher = list(launcher)
        self.size = size
        self.stderr = stderr
        test.addCleanup(self.close)

    def _tmux(self, *words, check=True):
        return subprocess.run(["tmux", "-L", self.server, "-f", "/dev/null", *words],
                              check=check, capture_output=True, text=True)

    def start(self):
        env = faked_clock.environment(self.start_time, self.rate, {
            "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
            "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", ""), **self.env})
        exports = "".join(f"export {k}={shlex.quote(v)}\n" for k, v in env.items())
        command = " ".join(shlex.quote(str(w)) for w in [*self.launcher, REGDOOR, *self.args])
        if self.stderr is not None:
            command += f" 2>{shlex.quote(str(self.stderr))}"
        script = self.work / "run.sh"
        # The door starts once everything it writes to the terminal is kept.
        script.write_text(
            f"tmux -L {self.server} wait-for go\n"
            f"cd {shlex.quote(str(self.board.door_dir))}\n{exports}"
            f"{command}\necho $? > {shlex.quote(str(self.rc_file))}\nsleep 600\n")
        self._tmux("new-session", "-d", "-x", str(self.size[0]), "-y", str(self.size[1]),
                   f"sh {shlex.quote(str(script))}")
        self._tmux("pipe-pane", "-o", f"cat >> {shlex.quote(str(self.log))}")
        self.clock = faked_clock.Clock(self.rate)
        self._tmux("wait-for", "-S", "go")
        return self

    def close(self):
        self._tmux("kill-server", check=False)
        shutil.rmtree(self.work, ignore_errors=True)

    def screen(self):
        return self._tmux("capture-pane", "-p").stdout

    def terminal_output(self):
        return self.log.read_bytes().decode("utf-8", "replace") if self.log.exists() else ""

    def ended(self):
        """Why nothing more will show: the door has ended (None while it runs)."""
        return "the door ended" if self.exit_text() else None

    def exit_text(self):
        return self.rc_file.read_text().strip() if self.rc_file.exists() else ""

    def wait_until_shown(self, shows, what, timeout=30):
        """The screen once shows(screen) holds; fails with the screen when it never does."""
        def shown():
            screen = self.screen()
            return screen if shows(screen) else None
        return wait_until(shown, what, timeout, state=self.screen, give_up=self.ended)

    def wait_for(self, text, timeout=30):
        """The screen once it shows text."""
        return self.wait_until_shown(lambda screen: text in screen, f"{text!r} on the screen",
                                     timeout)

    def type(self, text, enter=True):
        if text:
            self._tmux("send-keys", "-l", text)
        if enter:
            self._tmux("send-keys", "Enter")

    def keys(self, *names):
        """Keys by their tmux names (F5, S-F3, M-p, Up, Home, PPage, Escape), in order."""
        self._tmux("send-keys", *names)

    def answer(self, prompt, text):
        self.wait_for(prompt)
        self.type(text)

    def wait_exit(self, timeout=60):
        return int(wait_until(self.exit_text, "the door's end", timeout, state=self.screen))


def make_board(test, **options):
    """A board fixture in a directory removed after the test."""
    directory = tempfile.mkdtemp(prefix="regdoor-board-")
    test.addCleanup(shutil.rmtree, directory, ignore_errors=True)
    return bf.make_board(directory, **options)


def upgraded(record_bytes, level=80, conf="XX", date=START_DATE, **fields):
    """A USERS record after the upgrade with the default settings' counters."""
    values = dict(SecurityLevel=level, ConfRegFlags=conf, ExpirationDate=next_year(date),
                  UploadCount=0, DownloadCount=0, DailyDownloadBytes=0,
                  TotalDownloadBytes=0, TotalUploadBytes=0)
    values.update(fields)
    return bf.build_user_record(base=record_bytes, **values)
