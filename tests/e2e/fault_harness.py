"""What the crash and failure sweeps share: the fault shim's settings and log, runs a few
at a time, file states, a call in the door and how it ends (also as a remote call under
the shim), and regsetup's save.

build/libfault_shim.so, preloaded, counts a program's calls on chosen files (see
fault_shim.cpp): by default the changes only, with calls="all" every open, read and
close as well. A first run only logs them; then each run acts on one of them."""

import os
import shutil
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path

from regdoor_harness import (BUILD_DIR, START_TIME, answers_block, answers_blocks, logged_off,
                             questions, upgraded)
from regsetup_session import (Regsetup, accept_levels_keys, at, board_fixture,
                              zero_amount_low_bytes)
from remote_harness import RemoteRun, remote_board

SHIM = BUILD_DIR / "libfault_shim.so"
WRITES = ("write", "pwrite", "writev")


def fault_env(paths, log, at=0, do="kill", calls="changes"):
    return {"LD_PRELOAD": str(SHIM), "FAULT_PATHS": ":".join(map(str, paths)),
            "FAULT_LOG": str(log), "FAULT_AT": str(at), "FAULT_DO": do, "FAULT_CALLS": calls}


def changes(log, base):
    """(call, path from base) of every call the shim counted, in order."""
    if not log.exists():
        return []
    return [(call, os.path.relpath(path, base))
            for call, path in (line.split(" ", 2)[1:] for line in log.read_text().splitlines())]


def writes_to(logged, name):
    return sum(1 for call, path in logged if call in WRITES and Path(path).name == name)


def read_or_none(path):
    return path.read_bytes() if path.exists() else None


def in_parallel(run, cases, workers):
    """run(case) for each case, a few at a time; the results in the order of the cases."""
    with ThreadPoolExecutor(max_workers=workers) as pool:
        return list(pool.map(run, cases))


class FileStates(unittest.TestCase):
    def assert_one_of(self, data, **states):
        """data is among the contents of one of the named states; else the failure names
        them and says what data was."""
        if any(data in contents for contents in states.values()):
            return
        what = "no file" if data is None else f"{len(data)} bytes: {data[:60]!r}..."
        self.fail(f"not {' or '.join(states)}: {what}")

    def assert_files(self, outcome, state=None):
        """Each of a door run's files in the given state, or in either when none is given."""
        for name in BOARD_FILES:
            states = outcome.states[name]
            with self.subTest(file=name):
                self.assert_one_of(outcome.after[name],
                                   **({state: states[state]} if state else states))


# ---------------------------------------------------------------- a call in the door

QUESTIONS = ("What is your REAL name?", "What city do you live in?")
ANSWERS = ("Ann Able", "Springfield")
# Counters the upgrade resets: the new record differs from the old one in both halves.
CALLERS = [{"UserName": "SAMPLE ONE", "SecurityLevel": 10, "UploadCount": 3, "DownloadCount": 4,
            "DailyDownloadBytes": 1000, "TotalDownloadBytes": 5000, "TotalUploadBytes": 7000},
           {"UserName": "OTHER CALLER"}]
SETTINGS = {"Questions": questions(*QUESTIONS), "LogAnswers": "N"}
LOCAL_CALL = {"ConnectSpeed": "Local", "LogonTime": START_TIME, "LogonMinute": 12 * 60}
EARLIER_BLOCK = answers_block("OTHER CALLER", [(QUESTIONS[0], "Bob Baker"),
                                               (QUESTIONS[1], "Shelbyville")])


@dataclass(frozen=True)
class End:
    """How the call ends, and what the write-back makes of the board's files."""
    logs_off: bool
    answers_before: bytes | None = None

    def states(self, before, minutes):
        """For each file, its possible contents before the write-back ("old") and after, the
        log-off at one of the minutes past the logon."""
        users, sys_file, answers = before["USERS"], before["PCBOARD.SYS"], before["ANSWERS.TXT"]
        if self.logs_off:
            new_users = [logged_off(users[:400], m) + users[400:] for m in minutes]
            new_sys = sys_file[:9] + b" " * 119 + sys_file[128:]
        else:
            new_users = [upgraded(users[:400]) + users[400:]]
            new_sys = sys_file
        blocks = answers_blocks("SAMPLE ONE", list(zip(
            QUESTIONS, (ANSWERS[0], "") if self.logs_off else ANSWERS)), minutes)
        # The answers file is made (empty) when the questionnaire starts.
        return {"USERS": {"old": [users], "new": new_users},
                "PCBOARD.SYS": {"old": [sys_file], "new": [new_sys]},
                "ANSWERS.TXT": {"old": [answers] if answers is not None else [None, b""],
                                "new": [(answers or b"") + block for block in blocks]}}


NORMAL_END = End(logs_off=False)
LOGGED_OFF = End(logs_off=True, answers_before=EARLIER_BLOCK)
BOARD_FILES = ("USERS", "PCBOARD.SYS", "ANSWERS.TXT")


@dataclass
class DoorOutcome:
    code: int
    changes: list
    states: dict   # End.states of the files as they were
    after: dict    # file name: bytes, None when there is no such file


def play_remote(caller, end):
    """The caller's part: everything answered, or a hang-up at the second question."""
    try:
        caller.answer(QUESTIONS[0], ANSWERS[0])
        if end.logs_off:
            caller.wait_for(QUESTIONS[1])
            caller.hang_up()
            return
        caller.answer(QUESTIONS[1], ANSWERS[1])
        caller.answer("(Enter)=no?", "")
    except AssertionError:
        if not caller.closed:
            raise  # else the line went with the killed door


def door_run(test, end, at=0, pcboard_sys=None):
    """One remote call on a fresh board (PCBOARD.SYS fields over the remote caller's), the
    shim watching USERS, PCBOARD.SYS and the answers file."""
    board = remote_board(test, users=CALLERS, settings=SETTINGS, pcboard_sys=pcboard_sys)
    if end.answers_before is not None:
        board.answers.write_bytes(end.answers_before)
    files = [board.users, board.pcboard_sys, board.answers]
    log = board.root / "changes.log"
    before = {path.name: read_or_none(path) for path in files}
    run = RemoteRun(test, board, env=fault_env(files, log, at))
    play_remote(run.caller, end)
    code = run.wait_exit(timeout=120)
    return DoorOutcome(code, changes(log, board.root), end.states(before, run.clock.minutes()),
                       {path.name: read_or_none(path) for path in files})


# ---------------------------------------------------------------- regsetup's save

SETTINGS_FILE = "TVNREGIS.DAT"
NEW_QUESTION = "What network is your board on?"
OLD_VALUES = {"DailyByteDebit": b"\x11\x22\x00\x00\x00\x00\x10\x95", "LogAnswers": "N",
              "tail": bytes(range(256)) * 2}  # past the record: a save carries it over
OLD_SETTINGS = bytes(board_fixture.build_reg_settings(**OLD_VALUES))
# The save drops the amount's low bytes near the start and changes the last sysop question
# near the end: a record put down in pieces over the old one would show.
NEW_SETTINGS = bytes(zero_amount_low_bytes(
    board_fixture.build_reg_settings(Questions={75: NEW_QUESTION}, **OLD_VALUES)))
DEFAULT_SETTINGS = bytes(board_fixture.build_reg_settings())
FIRST_VALUE = (18, at(26, "Current Level is set at 15"))  # row and text


@dataclass
class SetupOutcome:
    code: int
    changes: list   # paths from the directory of TVNREGIS.DAT, "." for the directory
    files: dict = field(default_factory=dict)  # every file left in the directory
    screen: str = ""
    pid: int = 0

    def strays(self):
        """Files beside TVNREGIS.DAT but the one a kill inside a replace may leave."""
        return set(self.files) - {SETTINGS_FILE, f".{SETTINGS_FILE}.~{self.pid}"}


def setup_env(directory, log, at, do, calls):
    # The nameless new file is made by opening its directory, and its new name is flushed
    # through the directory: those calls count only with the directory's own path.
    return fault_env([f"{directory}/", directory], log, at, do, calls)


def setup_run(settings, play, at=0, do="kill", calls="changes"):
    """regsetup in a fresh directory (holding settings unless None), the shim watching it;
    play(session) types the keys."""
    work = Path(tempfile.mkdtemp(prefix="regsetup-faults-")).resolve()
    try:
        directory = work / "door"
        directory.mkdir()
        log = work / "changes.log"
        with Regsetup(settings, directory=directory, start=False,
                      env=setup_env(directory, log, at, do, calls)) as s:
            s.start()
            play(s)
            code = s.wait_exit(timeout=120)
            return SetupOutcome(code, changes(log, directory),
                                {p.name: p.read_bytes() for p in directory.iterdir()},
                                "\n".join(s.screen()), s.pid())
    finally:
        shutil.rmtree(work, ignore_errors=True)


def first_value_or_end(s):
    """True once the first value is shown; False when regsetup ended before it."""
    row, text = FIRST_VALUE
    screen = s.wait_for(lambda rows: rows[row - 1].rstrip() == text or s.rc_file.exists(),
                        "the first value or the end", timeout=60)
    return screen[row - 1].rstrip() == text


def change_the_last_question(s):
    """A new text for the last sysop question; every other value accepted."""
    if not first_value_or_end(s):
        return
    s.type(accept_levels_keys() + "yy" + "a" * (50 + 24) + "m")
    s.wait_row(12, "Replace:", timeout=60)
    s.line(NEW_QUESTION)
    s.wait_row(18, at(5, "Correct now Y/n"), timeout=60)
    s.type("y" + "a" + "n")  # the sysop phrase, no answers in the caller log

