"""Failure sweeps: every call that a full door call, or regsetup from its start to its
save, makes on the board's files fails in turn. After each, every file holds its old bytes
or its new ones, whole (built from the layouts), the failure is told where the program
tells such failures, and the exit code is the documented one.

A first run logs every open, create, read, write, cut, flush, name change, removal and
close of the files (fault_shim, calls="all"); then, a few runs at a time, call N alone
fails, once for each fault it can meet (FAULTS).

- The door, at the console (where it tells a failed DOS call; standard error, where it
  tells the host's side, kept apart), in three calls: a normal end (the answers file made,
  the record upgraded, PCBOARD.SYS written back), and a log-off by the sysop (F8) with
  the event due, handing EVENT.SYS on as EVENT.BAT, once by a rename and once by a copy
  over a left-over EVENT.BAT (of that call only the calls on the event's files are
  swept). Every call also reads a colour table, display files and the node-status file
  (Alt-M), and logs the answers. What each failure comes to is in USES and CREATED: by
  file, by which opening of it, and by call. The disk also fills up during each write of
  the answers file and of the caller log (full_disk).
- regsetup: a save over an old file (the tail past the record carried over) and a first
  run (the default file made, then saved). What each failure comes to is in SETUP_CODES.
"""

import re
import shutil
import unittest
from dataclasses import dataclass, field, replace
from pathlib import Path

from fault_harness import (ANSWERS, CALLERS, DEFAULT_SETTINGS, LOCAL_CALL, LOGGED_OFF,
                           NEW_QUESTION, NEW_SETTINGS, NORMAL_END,
                           OLD_SETTINGS, QUESTIONS, SETTINGS_FILE, SHIM, WRITES, End,
                           FileStates, change_the_last_question, changes, fault_env,
                           in_parallel, setup_run, writes_to)
from regdoor_harness import (DOOR_READY, FAKETIME_READY, STARS, START_DATE, START_TIME,
                             DoorRun, clock_after, event_line, log_line, logoff_log, make_board,
                             questions)
from regsetup_session import REGSETUP, board_fixture, zero_amount_low_bytes

# The faults each call can meet. Opens and name changes are refused or hit a broken disk;
# a write finds the disk full or broken, or takes half its bytes.
FAULTS = {"open": ("EACCES", "EIO"), "create": ("EACCES", "EIO"), "read": ("EIO",),
          "write": ("ENOSPC", "EIO", "short"), "ftruncate": ("EIO",), "fsync": ("EIO",),
          "close": ("EIO",), "rename": ("EACCES", "EIO"), "linkat": ("EACCES", "EIO"),
          "unlink": ("EACCES", "EIO")}
# The files the nodes append to in one piece: the disk fills up during a write of theirs
# too ("full": half of it taken, every later write refused).
FILLING = ("ANSWERS.TXT", "CALLER")
# Some hundred runs of the door: its screens' pauses pass twenty times as fast.
DOOR_RATE = 20


def faults(call, path):
    filling = call == "write" and path.split("/")[-1] in FILLING
    return FAULTS[call] + (("full",) if filling else ())


def sweep_cases(logged, only=""):
    """(N, fault) for every call of the log (on a path containing only) and its faults."""
    return [(n, do) for n, (call, path) in enumerate(logged, 1) if only in path
            for do in faults(call, path)]


def first_read(logged, n):
    """Whether call n is the first read of its file since the file was opened: later ones
    may be the rest of a read that already had its bytes, whose failure changes nothing."""
    path = logged[n - 1][1]
    for earlier, earlier_path in reversed(logged[:n - 1]):
        if earlier_path == path and earlier in ("open", "create", "read"):
            return earlier != "read"
    return True


# ---------------------------------------------------------------- the door

DOOR_SETTINGS = {"Questions": questions(*QUESTIONS), "LogAnswers": "Y"}
DISPLAYS = {"PreQuestionsFile": "PRE", "PostQuestionsFile": "POST"}
# Files the door only reads, beside the board's own: display files, an empty colour table,
# the node-status file (one record: status, node, caller's name and city).
READ_ONLY = {"DOOR/PRE": b"Before the questions.\r\n", "DOOR/POST": b"After them.\r\n",
             "DOOR/VELCOLOR": b"", "DOOR/VELDUMP": b"You are logged off.\r\n",
             "PCB/NODES.DAT": b"A 1 " + b"ANN ABLE".ljust(25) + b"SPRINGFIELD".ljust(24)}
EVENT_BATCH = b"@echo off\r\nbackup\r\n"
# The event's time has come at the log-off; it cuts no caller's time before.
EVENT_DUE = {"EventActive": True, "EventTime": START_TIME, "EventLeadMinutes": 0,
             "NoTimeCut": True}
NO_DISK_SPACE = event_line("Sorry, no disk space for D:\\PCB\\EVENT.BAT")
# The error file's header: the date and time, the door's name and version.
ERROR_HEADER = re.compile(rf"{START_DATE} 12:\d\d TVN Register Door 3\.1 of 10-08-89".encode())


@dataclass(frozen=True)
class DoorCall:
    what: str
    end: End
    event: dict = field(default_factory=dict)  # EVENT.SYS and EVENT.BAT before the call
    only: str = ""               # only the calls on paths containing this are swept

    def log_lines(self, minutes):
        """The caller log of the call when its log-off comes that many minutes after the
        logon: the answers, and the log-off's lines."""
        if not self.end.logs_off:
            return [event_line(answer) for answer in ANSWERS]
        # The question that the log-off cut short gets an empty answer.
        return [event_line(ANSWERS[0]), event_line("Automatic Disconnect Completed!"),
                event_line(""), *split_lines(logoff_log(minutes)),
                event_line(f"Scheduled Event ran at {clock_after(minutes)}"), log_line(STARS)]


NORMAL_CALL = DoorCall("a normal end", NORMAL_END)
EVENT_RENAMED = DoorCall("a log-off handing the event on", LOGGED_OFF,
                         {"PCB/EVENT.SYS": EVENT_BATCH})
EVENT_COPIED = DoorCall("a log-off copying the event over a left-over", LOGGED_OFF,
                        {"PCB/EVENT.SYS": EVENT_BATCH, "PCB/EVENT.BAT": b"echo yesterday\r\n"},
                        only="EVENT.")


def split_lines(log):
    """A caller log as its 64-byte lines (the rest, if any, as a last piece)."""
    return [log[i:i + 64] for i in range(0, len(log), 64)]


def dos_name(path):
    """The name the door gives a file of the board (a path from its root): the files of its
    own directory bare, as the command line and REGDOOR.CFG name them, but the answers
    file, which REGDOOR.CFG names in full, as the board's files are."""
    folder, name = path.split("/")
    return name if folder == "DOOR" and name != "ANSWERS.TXT" else f"D:\\{folder}\\{name}"


@dataclass
class DoorRunResult:
    code: int
    calls: list
    before: dict    # path from the board's root: bytes, for every file of the board
    after: dict
    terminal: str   # everything the console showed
    stderr: str
    root: Path      # the board's
    minutes: range  # past the logon, that the door's clock can have shown at the end


def play(run, end):
    """The caller's part at the console, the sysop listing the nodes (Alt-M) at the first
    question: everything answered, or the sysop logs the caller off (F8) at the second."""
    run.wait_for(QUESTIONS[0])
    run.keys("M-m")
    run.wait_for("Node          Status")
    run.type(ANSWERS[0])
    run.wait_for(QUESTIONS[1])
    if end.logs_off:
        run.keys("F8")
        return
    run.type(ANSWERS[1])
    run.answer("(Enter)=no?", "")


def full_call(test, call, at=0, do="EIO"):
    """One call of the door on a fresh board, the shim logging every call on its files and
    failing call at."""
    board = make_board(test, pcboard_sys=LOCAL_CALL, users=CALLERS, settings=DOOR_SETTINGS,
                       door_config=DISPLAYS, pcboard_dat=EVENT_DUE if call.event else None)
    for path, data in {**READ_ONLY, **call.event}.items():
        (board.root / path).write_bytes(data)
    if call.end.answers_before is not None:
        board.answers.write_bytes(call.end.answers_before)
    log = board.root / "calls.log"
    env = fault_env([f"{board.system_dir}/", f"{board.door_dir}/"], log, at, do, "all")
    before = board_files(board)
    stderr = board.root / "stderr.txt"
    run = DoorRun(test, board, env=env, rate=DOOR_RATE, stderr=stderr).start()
    try:
        play(run, call.end)
    except AssertionError:
        if not run.rc_file.exists():
            raise  # else a failure ended the door early
    code = run.wait_exit(timeout=120)
    result = DoorRunResult(code, changes(log, board.root), before, board_files(board),
                           run.terminal_output(), stderr.read_text("utf-8", "replace"),
                           board.root, run.clock.minutes())
    run.close()
    return result


def board_files(board):
    return {f"{folder.name}/{p.name}": p.read_bytes()
            for folder in (board.system_dir, board.door_dir) for p in folder.iterdir()}


@dataclass(frozen=True)
class Failure:
    """What becomes of a failed call: the call goes on (exit 0) unless fatal names the
    error that ends it (exit 99)."""
    report: str | None = None   # the operation a DOS error line names on the console
    fatal: str | None = None    # a pattern of the error's text: $door.err, console, caller log
    logged: bool = True         # a fatal error reaches the caller log (once it is borne out)
    noted: str | None = None    # a pattern of the text $door.err holds while the call goes on
    kept: tuple = ()            # files that keep their old bytes while the call goes on
    written: tuple = ()         # files that have their new bytes though the call ends
    line_lost: bool = False     # the caller-log line being written is dropped
    no_call: bool = False       # the door takes PCBOARD.SYS for naming nobody: nothing written
    event: str = ""             # what became of the event's files, when not handed on
    names: str | None = None    # the file a fatal error's host line names, with the reason
    disk_full: int | None = None  # the disk filled up after this many caller-log lines


GOES_ON = Failure()
RETRIED = Failure(report="OPEN")  # refused once, then opened at the next of its tries
READ_REPORTED = Failure(report="READ")
SILENT = {do: GOES_ON for do in FAULTS["write"]}


def fatal(text, **more):
    return Failure(fatal=re.escape(text), **more)


def runtime_error(number, **more):
    return Failure(fatal=rf"Runtime error: {number} PC=[0-9A-F]{{4}}:[0-9A-F]{{4}}", **more)


def written_whole(name, lost=lambda reason: None):
    """The write-back of USERS or PCBOARD.SYS: a full disk or a broken one leaves the old
    bytes (only a broken one is a DOS error), and lost(the host's reason) is the note of
    it; half a write is followed by the rest."""
    return {"ENOSPC": Failure(kept=(name,), noted=lost("No space left on device")),
            "EIO": Failure(report="WRITE", kept=(name,), noted=lost("Input/output error")),
            "short": GOES_ON}


def lost_record(reason):
    """The note of the caller's record not written back."""
    return (re.escape("USERS record 1 not written back: D:\\PCB\\USERS (") + r"/\S+/PCB/USERS: "
            + re.escape(reason) + r"\)")


@dataclass(frozen=True)
class Use:
    """One opening of a file and its calls until it is closed: what each of them failing
    comes to (write: by fault; later_read: a read after the first that the program makes
    on its own, where a later read is not just the rest of the first)."""
    open: Failure = RETRIED
    read: Failure = READ_REPORTED
    later_read: Failure | None = None
    write: dict = field(default_factory=lambda: SILENT)
    close: Failure = GOES_ON
    ftruncate: Failure = GOES_ON
    rename: Failure = GOES_ON
    unlink: Failure = GOES_ON


# The answers file: checked throughout, so that a failure ends the run before the upgrade.
ANSWERS_PATH = "DOOR/ANSWERS.TXT"
ANSWERS_USE = Use(write={"ENOSPC": runtime_error(101, names=ANSWERS_PATH), "short": GOES_ON,
                         "EIO": runtime_error(29, report="WRITE", names=ANSWERS_PATH)},
                  close=runtime_error(29, written=("ANSWERS.TXT",), names=ANSWERS_PATH))
# Each caller-log line alone: a failure drops it, and the call goes on.
LOG_LINE_USE = Use(write={"ENOSPC": Failure(line_lost=True), "short": GOES_ON,
                          "EIO": Failure(report="WRITE", line_lost=True)})
# The copy of EVENT.SYS fails: deleted, told and logged; EVENT.SYS stays.
COPY_LOST = Failure(event="copy lost")

# Files by name: their uses in the order the call opens them (the last one for any later
# opening).
USES = {
    # The 128 bytes, then what a longer file holds past them, which a failed read leaves in
    # the file: the call goes on.
    "PCBOARD.SYS": (Use(read=Failure(report="READ", no_call=True), later_read=READ_REPORTED),
                    Use(open=Failure(report="CREAT", kept=("PCBOARD.SYS",)),
                        write=written_whole("PCBOARD.SYS"))),
    "PCBOARD.DAT": (Use(read=fatal("Error: Error reading USER record", report="READ",
                                   logged=False)),),
    # The caller log is not written before the caller's record has been read: the first
    # line of REGDOOR.CFG is read before it.
    "REGDOOR.CFG": (Use(read=runtime_error(30, report="READ", logged=False)),
                    Use(read=runtime_error(30, report="READ"))),
    "USERS": (Use(read=fatal("Error: Error reading USER record", report="READ", logged=False)),
              Use(write=written_whole("USERS", lost_record))),
    "TVNREGIS.DAT": (Use(read=runtime_error(30), close=runtime_error(29)),),
    "VELCOLOR": (Use(),), "PRE": (Use(),), "POST": (Use(),), "VELDUMP": (Use(),),
    "NODES.DAT": (Use(),),
    "ANSWERS.TXT": (ANSWERS_USE,),
    "CALLER": (LOG_LINE_USE,),
    "EVENT.SYS": (Use(read=Failure(report="READ", event="copy lost"),
                      unlink=Failure(event="both")),),
    # Renamed from EVENT.SYS (a failed rename copies it instead), then opened to renew its
    # time stamp, whose errors are of no consequence.
    "EVENT.BAT": (Use(open=GOES_ON, read=GOES_ON),),
}
# Openings that make the file (or empty it): tried once, reported as "CREAT".
CREATED = {
    "ANSWERS.TXT": replace(ANSWERS_USE, open=runtime_error(5, report="CREAT")),
    "CALLER": replace(LOG_LINE_USE, open=Failure(report="CREAT", line_lost=True)),
    # The copy of EVENT.SYS over a left-over.
    "EVENT.BAT": Use(open=Failure(report="CREAT", event="kept"),
                     ftruncate=Failure(report="CREAT", event="kept"),
                     write={"ENOSPC": COPY_LOST, "short": GOES_ON,
                            "EIO": Failure(report="WRITE", event="copy lost")}),
}
# The host's reason, by fault.
REASONS = {"ENOSPC": "No space left on device", "full": "No space left on device",
           "EIO": "Input/output error"}
# The code of a DOS error line, by the call that failed with EACCES or EIO.
REPORT_CODES = {"open": "ACCESS DENIED", "create": "ACCESS DENIED",
                "ftruncate": "ACCESS DENIED", "read": "30", "write": "29"}


def full_disk(logged, n):
    """The disk fills up during write n, and no later write goes in either: the caller log
    keeps the lines written before. A block of the answers file still to come ends the door
    (nor can the error file or the log take the error); else the files written back later
    keep their old bytes, and the call goes on."""
    later = {path.split("/")[1] for call, path in logged[n - 1:] if call in WRITES}
    lines = writes_to(logged[:n - 1], "CALLER")
    if "ANSWERS.TXT" in later:
        return runtime_error(101, names=ANSWERS_PATH, disk_full=lines)
    # A record not written back is noted, in an error file the full disk leaves empty.
    noted = lost_record(REASONS["full"]) if "USERS" in later else None
    return Failure(kept=tuple(later & {"USERS", "PCBOARD.SYS"}), disk_full=lines, noted=noted)


def door_failure(logged, n, do):
    """What the door makes of call n of the log failing with do."""
    if do == "full":
        return full_disk(logged, n)
    call, path = logged[n - 1]
    name = path.split("/")[1]
    opens = [c for c, p in logged[:n] if p == path and c in ("open", "create")]
    if opens and opens[-1] == "create":
        use = CREATED[name]
    else:
        uses = USES[name]
        use = uses[max(1, min(len(opens), len(uses))) - 1]
    if call == "read" and use.later_read is not None and not first_read(logged, n):
        return use.later_read
    failure = getattr(use, "open" if call == "create" else call)
    return failure[do] if isinstance(failure, dict) else failure


def report_line(logged, n, failure):
    """The console's line for a failed DOS call (None when there is none): it names the
    file last given to a call that takes a name, which for a read or a write need not be
    the one that failed."""
    if failure.report is None:
        return None
    call = logged[n - 1][0]
    last_named = next(p for c, p in reversed(logged[:n]) if c in ("open", "create"))
    return (f"DOS error [{REPORT_CODES[call]}] on file [{dos_name(last_named)}] during "
            f"[{failure.report}]")


def quiet(result):
    """Whether a failure showed nowhere: no DOS error line, no error file, exit 0."""
    return (result.code == 0 and "DOS error" not in result.terminal
            and "DOOR/$door.err" not in result.after)


# Files the door may make; none else appears.
MADE = {"PCB/CALLER", "PCB/EVENT.BAT", "DOOR/ANSWERS.TXT", "DOOR/$door.err"}
WRITTEN_BACK = ("PCB/USERS", "PCB/PCBOARD.SYS", "DOOR/ANSWERS.TXT")


@unittest.skipUnless(DOOR_READY and FAKETIME_READY and SHIM.exists(),
                     "regdoor, the fault shim, tmux or faketime is missing")
class DoorCallFailures(FileStates):
    WORKERS = 8  # runs at a time

    def check_run(self, call, logged, n, result, failure, do=None):
        self.assertEqual(result.code, 99 if failure.fatal else 0)
        self.check_console(result, failure, report_line(logged, n, failure))
        self.check_host_line(result, failure, do)
        self.check_files(call, result, failure)
        self.check_caller_log(call, result, failure)
        self.check_error_file(result, failure)

    def check_host_line(self, result, failure, do):
        """The fatal error of a failed write names the file on standard error: its DOS name,
        host path and the host's reason."""
        if failure.names is None:
            return
        detail = f"{dos_name(failure.names)}: {result.root / failure.names}: {REASONS[do]}"
        self.assertRegex(result.stderr,
                         rf"(?m)^regdoor: {failure.fatal} \({re.escape(detail)}\)$")

    def check_console(self, result, failure, line):
        if line is None:
            self.assertNotIn("DOS error", result.terminal)
        else:
            self.assertIn(line, result.terminal)
        if failure.fatal:
            self.assertRegex(result.terminal, failure.fatal)
        if failure.no_call:
            self.assertIn("User not logged in or Invalid PCBOARD.SYS!", result.terminal)
        if failure.event == "copy lost":
            self.assertIn("Sorry, no disk space for D:\\PCB\\EVENT.BAT", result.terminal)

    def check_files(self, call, result, failure):
        """The files the call writes old or new as the failure says; the others as built."""
        ended = failure.fatal is not None or failure.no_call
        before = result.before
        states = call.end.states({"USERS": before["PCB/USERS"],
                                  "PCBOARD.SYS": before["PCB/PCBOARD.SYS"],
                                  "ANSWERS.TXT": before.get("DOOR/ANSWERS.TXT")},
                                 result.minutes)
        for path in WRITTEN_BACK:
            name = path.split("/")[1]
            old = (ended or name in failure.kept) and name not in failure.written
            state = "old" if old else "new"
            self.assert_one_of(result.after.get(path), **{f"{state} {name}": states[name][state]})
        for path, data in before.items():
            if path not in MADE and path not in call.event and path not in WRITTEN_BACK:
                self.assertEqual(result.after.get(path), data, path)
        self.assertLessEqual(set(result.after) - set(before), MADE)
        if call.event:
            self.check_event(call, result, "kept" if ended else failure.event or "handed on")

    def check_event(self, call, result, what):
        before = (call.event["PCB/EVENT.SYS"], call.event.get("PCB/EVENT.BAT"))
        expected = {"handed on": (None, EVENT_BATCH), "kept": before,
                    "copy lost": (EVENT_BATCH, None), "both": (EVENT_BATCH, EVENT_BATCH)}[what]
        self.assertEqual((result.after.get("PCB/EVENT.SYS"), result.after.get("PCB/EVENT.BAT")),
                         expected, f"the event's files, {what}")

    def check_caller_log(self, call, result, failure):
        """Whole lines: the call's; one of them dropped; cut short by a fatal error and
        its own line; cut short by a full disk; or none at all."""
        log = result.after.get("PCB/CALLER")
        if failure.disk_full is not None:
            # The lines before, and none after: not the fatal error's either.
            if any(split_lines(log or b"") == call.log_lines(minutes)[:failure.disk_full]
                   for minutes in result.minutes):
                return
            self.fail(f"the caller log: {log!r}")
        if failure.no_call or (failure.fatal and not failure.logged):
            self.assertIsNone(log)
            return
        lines = split_lines(log or b"")
        for minutes in result.minutes:
            new = call.log_lines(minutes)
            if failure.fatal:
                written, last = lines[:-1], b"".join(lines[-1:])
                if written == new[:len(written)] and re.fullmatch(
                        rb"      " + failure.fatal.encode() + rb" *\r\n", last):
                    return
            elif failure.line_lost:
                if any(lines == new[:i] + new[i + 1:] for i in range(len(new))):
                    return
            elif lines == new + ([NO_DISK_SPACE] if failure.event == "copy lost" else []):
                return
        self.fail(f"the caller log: {log!r}")

    def check_error_file(self, result, failure):
        """Two lines for a fatal error or a lost write-back, none else."""
        errors = result.after.get("DOOR/$door.err")
        entered = failure.fatal or failure.noted
        if entered is None:
            self.assertIsNone(errors)
            return
        if failure.disk_full is not None:
            self.assertEqual(errors, b"", "made, but the full disk takes no line")
            return
        self.assertIsNotNone(errors)
        header, text, rest = errors.split(b"\r\n")
        self.assertRegex(header, ERROR_HEADER)
        self.assertRegex(text, b"^ " + entered.encode() + b"$")
        self.assertEqual(rest, b"")

    def sweep(self, call):
        """Every call of the door's call failing in turn leaves whole files and is told."""
        logged = full_call(self, call)
        with self.subTest(n="logged"):
            self.check_run(call, logged.calls, 0, logged, GOES_ON)
        cases = sweep_cases(logged.calls, call.only)
        results = in_parallel(lambda case: full_call(self, call, *case), cases, self.WORKERS)
        for (n, do), result in zip(cases, results):
            what, path = logged.calls[n - 1]
            failure = door_failure(logged.calls, n, do)
            if what == "read" and not first_read(logged.calls, n) and quiet(result):
                failure = GOES_ON  # the rest of a read that had its bytes
            with self.subTest(n=n, what=what, path=path, fault=do):
                self.check_run(call, logged.calls, n, result, failure, do)

    def test_a_normal_end(self):
        self.sweep(NORMAL_CALL)

    def test_a_log_off_handing_the_event_on(self):
        self.sweep(EVENT_RENAMED)

    def test_a_log_off_copying_the_event_over_a_left_over(self):
        self.sweep(EVENT_COPIED)

# ---------------------------------------------------------------- regsetup

# A first run's file: the defaults, then the last question and the log switch changed.
FIRST_RUN_SETTINGS = bytes(zero_amount_low_bytes(board_fixture.build_reg_settings(
    Questions={75: NEW_QUESTION}, LogAnswers="N")))


@dataclass(frozen=True)
class SetupRun:
    what: str
    before: bytes | None   # TVNREGIS.DAT at the start
    saved: bytes           # after the save


SAVE_OVER_OLD = SetupRun("a save over an old file", OLD_SETTINGS, NEW_SETTINGS)
FIRST_RUN = SetupRun("a first run", None, FIRST_RUN_SETTINGS)

# regsetup's exit code after a call fails, by call and by what it was on: the file (old,
# new or nameless) or its directory ("."). 0: it went on to the end.
SETUP_CODES = {
    ("open", "file"): 0,         # refused: waited for and tried again
    ("create", "."): 5,          # the nameless new file cannot be made
    ("open", "."): 0,            # the flush of a new name through its directory is no error
    ("fsync", "."): 0,
    ("close", "."): 0,
    ("read", "file"): 30,        # read fault
    # The rest of half a write goes in a second call.
    ("write", "file"): {"ENOSPC": 101, "EIO": 101, "short": 0},
    ("fsync", "file"): 29,       # write fault: not on the disk, not put in place
    ("close", "file"): 29,
    ("linkat", "file"): 0,       # a link by descriptor refused: linked by its /proc name
    ("rename", "file"): 5,
}


def setup_code(logged, n, do):
    call, path = logged[n - 1]
    code = SETUP_CODES[call, "." if path == "." else "file"]
    return code[do] if isinstance(code, dict) else code


def settings_after(run, logged, n, code):
    """TVNREGIS.DAT after call n failed: the saved file when regsetup went on; else as it
    was made or renewed by the calls before (a first run's default file is named by its
    link, a save's renewed file by its rename)."""
    if code == 0:
        return run.saved
    done = logged[:n - 1]
    if ("rename", SETTINGS_FILE) in done:
        return run.saved
    if ("linkat", SETTINGS_FILE) in done:
        return DEFAULT_SETTINGS
    return run.before


@unittest.skipUnless(REGSETUP.exists() and SHIM.exists() and shutil.which("tmux"),
                     "regsetup, the fault shim or tmux is missing")
class SetupFailures(FileStates):
    WORKERS = 8  # runs at a time

    def check(self, outcome, code, settings):
        self.assertEqual(outcome.code, code)
        if code:
            self.assertIn(f"Runtime error {code}", outcome.screen)
        else:
            self.assertNotIn("Runtime error", outcome.screen)
        # Nothing but the file: a new one not put in place goes with its handle.
        self.assertEqual(set(outcome.files), {SETTINGS_FILE} if settings else set())
        self.assert_one_of(outcome.files.get(SETTINGS_FILE), expected=[settings])

    def sweep(self, run):
        """Every call of regsetup's run failing in turn is a run-time error or none."""
        logged = setup_run(run.before, change_the_last_question, calls="all")
        with self.subTest(n="logged"):
            self.check(logged, 0, run.saved)
        cases = sweep_cases(logged.changes)
        outcomes = in_parallel(lambda case: setup_run(
            run.before, change_the_last_question, *case, calls="all"), cases, self.WORKERS)
        for (n, do), outcome in zip(cases, outcomes):
            call, path = logged.changes[n - 1]
            code = setup_code(logged.changes, n, do)
            with self.subTest(n=n, call=call, path=path, fault=do):
                if call == "read" and not first_read(logged.changes, n) and not outcome.code:
                    code = 0  # the rest of a read that had its bytes
                self.check(outcome, code, settings_after(run, logged.changes, n, code))

    def test_a_save_over_an_old_file(self):
        self.sweep(SAVE_OVER_OLD)

    def test_a_first_run(self):
        self.sweep(FIRST_RUN)


if __name__ == "__main__":
    unittest.main()
