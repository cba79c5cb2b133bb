"""Crash and failed-write sweeps: whatever becomes of one change of the door's write-back
or of regsetup's save, every file it writes is left whole, with its old bytes or its new
ones (built from the layouts).

build/libfault_shim.so, preloaded, counts a program's changes to chosen files. A first
run only logs them; then one run for each change N is killed just before it, or has it
fail as a full disk (ENOSPC), a broken one (EIO) or a write taking half its bytes would.

- The door: the write-back at a normal end (USERS upgraded, PCBOARD.SYS written back as
  read) and after a call ended inside the door (the record logged off, PCBOARD.SYS blank
  from byte 9), with the answers file holding whole blocks only. Kills on a remote call;
  failures at the console, where the door reports a failed DOS call (PC_CONSOLE=none
  would keep the console screen in memory only).
- regsetup: the save (a nameless new file put in place over TVNREGIS.DAT by a rename,
  the bytes past the record carried over) and a first run's default file; a failure ends
  it with "Runtime error N" and N as exit code.
"""

import os
import shutil
import signal
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path

from regdoor_harness import (BUILD_DIR, DOOR_READY, START, START_TIME, DoorRun, answers_block,
                             faked_clock, logged_off, make_board, questions, upgraded)
from regsetup_session import (REGSETUP, Regsetup, accept_levels_keys, at, board_fixture,
                              zero_amount_low_bytes)
from remote_harness import REMOTE_READY, RemoteRun, remote_board
from sysop_console import press

SHIM = BUILD_DIR / "libfault_shim.so"
FAULTS = ("ENOSPC", "EIO", "short")
WRITES = ("write", "pwrite", "writev")
WORKERS = 4  # runs at a time


def fault_env(paths, log, at=0, do="kill"):
    return {"LD_PRELOAD": str(SHIM), "FAULT_PATHS": ":".join(map(str, paths)),
            "FAULT_LOG": str(log), "FAULT_AT": str(at), "FAULT_DO": do}


def changes(log, base):
    """(call, path from base) of every change the shim counted, in order."""
    if not log.exists():
        return []
    return [(call, os.path.relpath(path, base))
            for call, path in (line.split(" ", 2)[1:] for line in log.read_text().splitlines())]


def writes_to(logged, name):
    return sum(1 for call, path in logged if call in WRITES and Path(path).name == name)


def read_or_none(path):
    return path.read_bytes() if path.exists() else None


def in_parallel(run, cases):
    """run(case) for each case, a few at a time; the results in the order of the cases."""
    with ThreadPoolExecutor(max_workers=WORKERS) as pool:
        return list(pool.map(run, cases))


class FileStates(unittest.TestCase):
    def assert_one_of(self, data, **states):
        """data is among the contents of one of the named states; else the failure names
        them and says what data was."""
        if any(data in contents for contents in states.values()):
            return
        what = "no file" if data is None else f"{len(data)} bytes: {data[:60]!r}..."
        self.fail(f"not {' or '.join(states)}: {what}")


# ---------------------------------------------------------------- the door

QUESTIONS = ("What is your REAL name?", "What city do you live in?")
ANSWERS = ("Ann Able", "Springfield")
# Counters the upgrade resets: the new record differs from the old one in both halves.
CALLERS = [{"UserName": "SAMPLE ONE", "SecurityLevel": 10, "UploadCount": 3, "DownloadCount": 4,
            "DailyDownloadBytes": 1000, "TotalDownloadBytes": 5000, "TotalUploadBytes": 7000},
           {"UserName": "OTHER CALLER"}]
SETTINGS = {"Questions": questions(*QUESTIONS), "LogAnswers": "N"}
LOCAL_CALL = {"ConnectSpeed": "Local", "LogonTime": START_TIME, "LogonMinute": 12 * 60}
# The clock runs ten times fast, so a slow run logs off some faked minutes after the logon.
LOGOFF_MINUTES = range(4)
EARLIER_BLOCK = answers_block("OTHER CALLER", [(QUESTIONS[0], "Bob Baker"),
                                               (QUESTIONS[1], "Shelbyville")])
DOS_NAMES = {"USERS": "D:\\PCB\\USERS", "PCBOARD.SYS": "D:\\PCB\\PCBOARD.SYS"}
BOARD_FILES = ("USERS", "PCBOARD.SYS")


@dataclass(frozen=True)
class End:
    """How the call ends, and what the write-back makes of the board's files."""
    logs_off: bool
    answers_before: bytes | None = None

    def states(self, before):
        """For each file, its possible contents before the write-back ("old") and after."""
        users, sys_file, answers = before["USERS"], before["PCBOARD.SYS"], before["ANSWERS.TXT"]
        if self.logs_off:
            new_users = [logged_off(users[:400], m) + users[400:] for m in LOGOFF_MINUTES]
            new_sys = sys_file[:9] + b" " * 119
        else:
            new_users = [upgraded(users[:400]) + users[400:]]
            new_sys = sys_file
        block = answers_block("SAMPLE ONE", list(zip(
            QUESTIONS, (ANSWERS[0], "") if self.logs_off else ANSWERS)))
        # The answers file is made (empty) when the questionnaire starts.
        return {"USERS": {"old": [users], "new": new_users},
                "PCBOARD.SYS": {"old": [sys_file], "new": [new_sys]},
                "ANSWERS.TXT": {"old": [answers] if answers is not None else [None, b""],
                                "new": [(answers or b"") + block]}}


NORMAL_END = End(logs_off=False)
LOGGED_OFF = End(logs_off=True, answers_before=EARLIER_BLOCK)


@dataclass
class DoorOutcome:
    code: int
    changes: list
    states: dict   # End.states of the files as they were
    after: dict    # file name: bytes, None when there is no such file
    screen: str = ""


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


def play_local(run, end):
    """The same at the console: the sysop logs the caller off (F8) at the second question."""
    run.answer(QUESTIONS[0], ANSWERS[0])
    if end.logs_off:
        run.wait_for(QUESTIONS[1])
        press(run, "F8")
        return
    run.answer(QUESTIONS[1], ANSWERS[1])
    run.answer("(Enter)=no?", "")


def door_run(test, end, at=0, do="kill", watch_answers=False, console=False):
    """One call on a fresh board, the shim watching USERS and PCBOARD.SYS (and the answers
    file)."""
    if console:
        board = make_board(test, pcboard_sys=LOCAL_CALL, users=CALLERS, settings=SETTINGS)
    else:
        board = remote_board(test, users=CALLERS, settings=SETTINGS)
    if end.answers_before is not None:
        board.answers.write_bytes(end.answers_before)
    files = [board.users, board.pcboard_sys, board.answers]
    log = board.root / "changes.log"
    env = fault_env(files if watch_answers else files[:2], log, at, do)
    before = {path.name: read_or_none(path) for path in files}
    screen = ""
    if console:
        run = DoorRun(test, board, env=env, rate=10).start()
        play_local(run, end)
        code = run.wait_exit(timeout=120)
        screen = run.screen()
        run.close()
    else:
        run = RemoteRun(test, board, env=env, rate=10)
        play_remote(run.caller, end)
        code = run.wait_exit(timeout=120)
    return DoorOutcome(code, changes(log, board.root), end.states(before),
                       {path.name: read_or_none(path) for path in files}, screen)


@unittest.skipUnless(DOOR_READY and REMOTE_READY and SHIM.exists(),
                     "regdoor, the fault shim, tmux or faketime is missing")
class DoorWriteBack(FileStates):
    def assert_files(self, outcome, names, state=None):
        """Each file in the given state, or in either when none is given."""
        for name in names:
            states = outcome.states[name]
            with self.subTest(file=name):
                self.assert_one_of(outcome.after[name],
                                   **({state: states[state]} if state else states))

    def logged_run(self, end, watch_answers=False, console=False):
        """The run without faults: it writes the new bytes, each file in one write."""
        outcome = door_run(self, end, watch_answers=watch_answers, console=console)
        self.assertEqual(outcome.code, 0)
        self.assert_files(outcome, BOARD_FILES + ("ANSWERS.TXT",), "new")
        for name in BOARD_FILES + (("ANSWERS.TXT",) if watch_answers else ()):
            self.assertEqual(writes_to(outcome.changes, name), 1,
                             f"writes of {name}: {outcome.changes}")
        return outcome.changes

    def crash_sweep(self, end):
        logged = self.logged_run(end, watch_answers=True)
        outcomes = in_parallel(lambda n: door_run(self, end, at=n, watch_answers=True),
                               range(1, len(logged) + 1))
        for n, outcome in enumerate(outcomes, 1):
            with self.subTest(change=n, what=logged[n - 1]):
                self.assertNotEqual(outcome.code, 0)
                self.assertEqual(len(outcome.changes), n)  # killed just before change n
                self.assert_files(outcome, BOARD_FILES + ("ANSWERS.TXT",))

    def test_a_kill_before_any_change_of_a_normal_end_leaves_every_file_whole(self):
        self.crash_sweep(NORMAL_END)

    def test_a_kill_before_any_change_after_a_hang_up_leaves_every_file_whole(self):
        self.crash_sweep(LOGGED_OFF)

    def test_a_failed_write_leaves_the_old_bytes_and_a_failed_dos_call_is_reported(self):
        for end in (NORMAL_END, LOGGED_OFF):
            logged = self.logged_run(end, console=True)
            cases = [(n, do) for n in range(1, len(logged) + 1) for do in FAULTS]
            outcomes = in_parallel(lambda case: door_run(self, end, *case, console=True), cases)
            for (n, do), outcome in zip(cases, outcomes):
                call, path = logged[n - 1]
                name = Path(path).name
                with self.subTest(logs_off=end.logs_off, change=n, call=call, file=name,
                                  fault=do):
                    self.assertEqual(outcome.code, 0)
                    # The rest of a half write goes in a second call; a close comes after
                    # the bytes are down.
                    failed = name if call in WRITES and do != "short" else None
                    for other in BOARD_FILES:
                        self.assert_files(outcome, [other], "old" if other == failed else "new")
                    if call in WRITES and do == "EIO":  # the DOS write fails: a write fault
                        self.assertIn(f" DOS error [29] on file [{DOS_NAMES[name]}] during "
                                      "[WRITE]", outcome.screen)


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


def setup_env(directory, log, at, do):
    # The nameless new file is made by opening its directory, and its new name is flushed
    # through the directory: those changes count only with the directory's own path.
    env = fault_env([f"{directory}/", directory], log, at, do)
    # A clock ten times as fast: the title screens' pauses pass quickly.
    return faked_clock.environment(START, 10, env)


def setup_run(settings, play, at=0, do="kill"):
    """regsetup in a fresh directory (holding settings unless None), the shim watching it;
    play(session) types the keys."""
    work = Path(tempfile.mkdtemp(prefix="regsetup-faults-")).resolve()
    try:
        directory = work / "door"
        directory.mkdir()
        log = work / "changes.log"
        with Regsetup(settings, directory=directory, start=False,
                      env=setup_env(directory, log, at, do)) as s:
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


def stop_at_the_first_value(s):
    """Up to where a first run has made its file, then a stop from outside."""
    if first_value_or_end(s):
        os.kill(s.pid(), signal.SIGTERM)


def save_failure(call, path, do, placed):
    """(exit code, whether TVNREGIS.DAT is the new file) after that change of a save failed."""
    if do == "short":
        return 0, True  # the rest of a half write goes in a second call
    if call in WRITES:
        return 101, False
    if call == "linkat":
        return 0, True  # a link by descriptor refused: the file is linked by its /proc name
    if path == ".":
        # Making the nameless file; the flush of the new name, whose failure is no error.
        return (5, False) if call == "open" else (0, True)
    dos_error = 29 if do == "EIO" else 5  # an I/O error in a flush or close: a write fault
    if call == "fsync":
        return dos_error, False
    if call == "rename":
        return 5, False
    if call == "close":
        return dos_error, placed  # once renamed, the new file is in place
    raise AssertionError(f"a change of the save not foreseen: {call} {path}")


@unittest.skipUnless(REGSETUP.exists() and SHIM.exists() and shutil.which("tmux"),
                     "regsetup, the fault shim or tmux is missing")
class SettingsSave(FileStates):
    def logged_save(self):
        outcome = setup_run(OLD_SETTINGS, change_the_last_question)
        self.assertEqual(outcome.code, 0)
        self.assertEqual(set(outcome.files), {SETTINGS_FILE})
        self.assert_one_of(outcome.files[SETTINGS_FILE], new=[NEW_SETTINGS])
        # Put in place in one step; the old file itself is never written to.
        self.assertIn(("rename", SETTINGS_FILE), outcome.changes)
        self.assertEqual(writes_to(outcome.changes, SETTINGS_FILE), 0)
        return outcome.changes

    def assert_kills_leave(self, changes, run_at, **states):
        """run_at(n) is killed just before change n, for each of changes; after each kill
        TVNREGIS.DAT is in one of states and nothing else is left beside it."""
        outcomes = in_parallel(run_at, range(1, len(changes) + 1))
        for n, outcome in enumerate(outcomes, 1):
            with self.subTest(change=n, what=changes[n - 1]):
                self.assertEqual(outcome.code, 128 + signal.SIGKILL)
                self.assertEqual(len(outcome.changes), n)
                self.assert_one_of(outcome.files.get(SETTINGS_FILE), **states)
                self.assertEqual(outcome.strays(), set())

    def test_a_kill_before_any_change_of_the_save_leaves_the_old_file_or_the_new(self):
        self.assert_kills_leave(
            self.logged_save(),
            lambda n: setup_run(OLD_SETTINGS, change_the_last_question, at=n),
            old=[OLD_SETTINGS], new=[NEW_SETTINGS])

    def test_a_kill_during_a_first_run_leaves_no_file_or_the_whole_default(self):
        logged = setup_run(None, stop_at_the_first_value)
        self.assertEqual(set(logged.files), {SETTINGS_FILE})
        self.assert_one_of(logged.files[SETTINGS_FILE], default=[DEFAULT_SETTINGS])
        self.assertTrue(logged.changes)
        self.assert_kills_leave(logged.changes, lambda n: setup_run(None, lambda s: None, at=n),
                                none=[None], default=[DEFAULT_SETTINGS])

    def test_a_failed_change_of_the_save_is_a_runtime_error_and_keeps_the_old_file(self):
        logged = self.logged_save()
        renamed = logged.index(("rename", SETTINGS_FILE)) + 1
        cases = [(n, do) for n in range(1, len(logged) + 1) for do in FAULTS]
        outcomes = in_parallel(
            lambda case: setup_run(OLD_SETTINGS, change_the_last_question, *case), cases)
        for (n, do), outcome in zip(cases, outcomes):
            call, path = logged[n - 1]
            with self.subTest(change=n, call=call, path=path, fault=do):
                code, new = save_failure(call, path, do, placed=n > renamed)
                self.assertEqual(outcome.code, code)
                if code:
                    self.assertIn(f"Runtime error {code}", outcome.screen)
                else:
                    self.assertNotIn("Runtime error", outcome.screen)
                # Nothing but the file: a new one not put in place goes with its handle.
                self.assertEqual(set(outcome.files), {SETTINGS_FILE})
                self.assert_one_of(outcome.files[SETTINGS_FILE],
                                   **({"new": [NEW_SETTINGS]} if new else {"old": [OLD_SETTINGS]}))


if __name__ == "__main__":
    unittest.main()
