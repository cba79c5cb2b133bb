"""What every benchmark of the built door shares: the settings of a run, the display
file and the board, the caller's socket and the sysop's pseudo-terminal, a reader that
keeps only the tail of what it reads, child processes that are always reaped, the
process figures of /proc, and the summary of figures beside their targets."""

import ctypes
import fcntl
import math
import os
import re
import select
import socket
import statistics
import struct
import subprocess
import sys
import termios
import time
import tty
from dataclasses import dataclass, field
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(SOURCE_DIR))

from tools import board_fixture as bf  # noqa: E402

QUESTION = "What is your REAL name?"
OWN_DRIVER, BIOS_DRIVER = "IRQ", "BIOS"  # first lines of the door configuration
DISPLAY_NAME = "LONG"
# The file's last line; no letters, so it never matches the question on the screen.
END_LINE = b"\x1b[0m=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#\r\n"
READ_SIZE = 1 << 20
TAIL_BYTES = 256
MB = 1e6
MIB = 1 << 20


class BenchError(Exception):
    """A benchmark could not be measured (a program did not start, a wait ran out)."""


@dataclass
class Settings:
    build: Path
    file_bytes: int = 2_500_000
    runs: int = 5            # throughput runs of each kind, at most
    series_seconds: float = 30.0  # fewer runs once the measured seconds pass this
    idle_seconds: float = 30.0
    keys: int = 300          # 'a' and a backspace each
    traced_seconds: float = 10.0  # a display under strace is cut off after this
    only: list = None        # the names of the sections to run; None: all

    @property
    def regdoor(self):
        return self.build / "regdoor"

    def display_timeout(self):
        """A bound for one display, kept by a door at 20 kB/s."""
        return 30 + self.file_bytes / 20_000


# ------------------------------------------------------------------ the display and board

BLOCKS = b"\xdb\xb2\xb1\xb0\xdc\xdf\xdd"  # CP437 shades and half blocks


def art_line(n):
    """One line of ANSI colour art, 77 columns: a number and runs of coloured blocks."""
    out = b"\x1b[0;1;3%dm%06d " % (n % 7 + 1, n)
    for run in range(7):
        colour = (n + run) % 8
        block = BLOCKS[(n * 3 + run) % len(BLOCKS)]
        out += b"\x1b[%d;3%d;4%dm" % (run % 2, colour, (colour + 3) % 8) + bytes([block]) * 10
    return out + b"\r\n"


def display_file(size):
    """About size bytes of colour art, ending with END_LINE."""
    lines = []
    total = len(END_LINE)
    n = 0
    while total < size:
        line = art_line(n)
        lines.append(line)
        total += len(line)
        n += 1
    return b"".join(lines) + END_LINE


def make_board(directory, *, display=None, local=False, driver=OWN_DRIVER):
    """A board whose caller answers one question. local: a session at the console;
    otherwise a remote ANSI caller on COM1. display: shown before the question. The
    caller's page length is 0, so no More prompt stops a display."""
    if local:
        pcboard_sys = {"ConnectSpeed": "Local", "Graphics": "N"}
    else:
        pcboard_sys = {"ConnectSpeed": "38400", "PortSpeed": "38400", "Graphics": "Y"}
    door_config = {"SerialDriverLine": driver}
    if display is not None:
        door_config["PreQuestionsFile"] = "D:\\DOOR\\" + DISPLAY_NAME
    board = bf.make_board(directory, pcboard_sys=pcboard_sys, door_config=door_config,
                          users=[{"PageLength": 0}],
                          settings={"Questions": [QUESTION] + ["Blank"] * 75,
                                    "LogAnswers": "N"})
    if display is not None:
        (board.door_dir / DISPLAY_NAME).write_bytes(display)
    return board


def display_path(board):
    return board.door_dir / DISPLAY_NAME


_DOOR_VARIABLES = {"VELDEBUG", "CAPFILE", "CAP", "EXTCONF", "COMSPEC", "COMBASE", "COMIRQ",
                   "OVCRT"}


def door_env(board, **wiring):
    """The environment for the door: the board's drives and the given wiring, none of the
    PC's or the door's own settings from the caller's environment."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("PC_") and k not in _DOOR_VARIABLES}
    env.update(board.env)
    env.update(LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")
    env.update(wiring)
    return env


def door_argv(settings, board):
    return [str(settings.regdoor), *board.args]


# ------------------------------------------------------------------ child processes

_live = set()


class Child:
    """A program the benchmark started; stop() kills it if it still runs and reaps it."""

    def __init__(self, argv, *, console=None, **popen):
        popen.setdefault("stdin", subprocess.DEVNULL)
        popen.setdefault("stdout", subprocess.DEVNULL)
        popen.setdefault("stderr", subprocess.DEVNULL)
        if console is not None:
            popen.update(stdin=console.slave, stdout=console.slave, stderr=console.slave,
                         preexec_fn=console.take_as_controlling_terminal)
        try:
            self.process = subprocess.Popen(argv, **popen)
        except OSError as error:
            raise BenchError(f"{argv[0]} did not start: {error}") from error
        self.pid = self.process.pid
        _live.add(self)

    def wait(self, timeout):
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return False
        _live.discard(self)
        return True

    def stop(self, timeout=10):
        if self.process.poll() is None:
            self.process.kill()
        if not self.wait(timeout):
            raise BenchError(f"process {self.pid} did not end after SIGKILL")
        if self.process.stdin:
            self.process.stdin.close()

    def peak_kib(self):
        """Largest resident set size so far (VmHWM), while it runs. (wait4's ru_maxrss
        would count the benchmark's own pages, copied into the child before its exec.)"""
        for line in Path(f"/proc/{self.pid}/status").read_text().splitlines():
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
        raise BenchError(f"no VmHWM for process {self.pid}")

    def children(self):
        pids = []
        for task in Path(f"/proc/{self.pid}/task").glob("*"):
            try:
                pids += [int(p) for p in (task / "children").read_text().split()]
            except OSError:
                pass
        return pids


def stop_all():
    """Kills every child still running; for the way out, whatever happened."""
    for child in list(_live):
        try:
            child.stop(timeout=5)
        except (BenchError, OSError):
            pass


# ------------------------------------------------------------------ lines and consoles

def tcp_pair(buffer=None):
    """(ours, theirs): the two ends of a loopback TCP connection. Ours sends every byte at
    once (no Nagle delay for the keys the caller types). buffer: the bytes our receive
    buffer and their send buffer hold (else the kernel's own sizes)."""
    with socket.create_server(("127.0.0.1", 0)) as listener:
        listener.settimeout(10)
        ours = socket.socket()
        if buffer:
            listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, buffer)
            ours.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, buffer)
        ours.settimeout(10)
        ours.connect(listener.getsockname())
        theirs, _ = listener.accept()
    if buffer:
        theirs.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, buffer)
    ours.settimeout(None)
    theirs.settimeout(None)
    ours.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return ours, theirs


def tcp_bytes_per_segment(sock):
    """Bytes received per data segment received, from the socket's TCP_INFO."""
    info = sock.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 232)
    if len(info) < 156:
        raise BenchError("this kernel's TCP_INFO has no data segment count")
    (received,) = struct.unpack_from("=Q", info, 128)   # tcpi_bytes_received
    (data_segments,) = struct.unpack_from("=I", info, 152)  # tcpi_data_segs_in
    return received / data_segments if data_segments else 0.0


class Console:
    """An 80x25 pseudo-terminal: the slave is the program's controlling terminal and
    standard streams, the master is read by a Reader."""

    def __init__(self, raw=False):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        if raw:
            tty.setraw(self.slave)

    def take_as_controlling_terminal(self):
        # In the child, before exec: a session of its own, with the slave (on 0) as its tty.
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    def started(self):
        """The child has the slave; without our copy, a read of the master ends once
        every program on the slave has closed it and what it wrote has been read."""
        os.close(self.slave)
        self.slave = -1

    def close(self):
        for fd in (self.master, self.slave):
            if fd >= 0:
                os.close(fd)
        self.master = self.slave = -1


class Reader:
    """Reads a socket or a pseudo-terminal master as fast as it can into one buffer that
    is reused, and keeps only the last tail_bytes of all it read: end marks are looked
    for there, never in everything received."""

    def __init__(self, source, tail_bytes=TAIL_BYTES):
        self.source = source
        self.is_socket = isinstance(source, socket.socket)
        self.fd = source.fileno() if self.is_socket else source
        self.buffer = bytearray(READ_SIZE)
        self.view = memoryview(self.buffer)
        self.tail_bytes = tail_bytes
        self.tail = b""
        self.count = 0
        self.closed = False
        self.reads = 0

    def fileno(self):
        return self.fd

    def read_ready(self):
        try:
            if self.is_socket:
                n = self.source.recv_into(self.view)
            else:
                n = os.readv(self.fd, [self.view])
        except BlockingIOError:
            return
        except OSError:  # a pseudo-terminal whose programs have all closed it
            n = 0
        if n == 0:
            self.closed = True
            return
        self.reads += 1
        self.count += n
        self.tail = (self.tail + self.buffer[max(0, n - self.tail_bytes):n])[-self.tail_bytes:]

    def new_bytes_hold(self, since, text):
        """Whether the bytes read after count since hold text (within the tail)."""
        new = self.count - since
        return new >= len(text) and text in self.tail[-min(new, len(self.tail)):]


class FileOpens:
    """When a file is first opened (inotify IN_OPEN): a display is timed from then, so
    the door's start-up and its title pause are left out, and cat's start-up too."""

    IN_OPEN = 0x20
    _libc = None

    def __init__(self, path):
        if FileOpens._libc is None:
            FileOpens._libc = ctypes.CDLL(None, use_errno=True)
        self.fd = FileOpens._libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0 or FileOpens._libc.inotify_add_watch(
                self.fd, os.fsencode(path), self.IN_OPEN) < 0:
            raise BenchError(f"inotify on {path}: {os.strerror(ctypes.get_errno())}")
        self.opened_at = None
        self.closed = False  # as a source of pump(), never

    def fileno(self):
        return self.fd

    def read_ready(self):
        try:
            os.read(self.fd, 4096)
        except BlockingIOError:
            return
        if self.opened_at is None:
            self.opened_at = time.perf_counter()

    def close(self):
        if self.fd >= 0:
            os.close(self.fd)
            self.fd = -1


def pump(sources, until, timeout, what):
    """Reads every source as it becomes readable until until() holds; the moment it held
    (perf_counter). Raises BenchError when the time runs out or a source closes first."""
    deadline = time.monotonic() + timeout
    while not until():
        left = deadline - time.monotonic()
        if left <= 0:
            raise BenchError(f"{what}: not within {timeout:.0f} s")
        ready, _, _ = select.select([s for s in sources if not s.closed], [], [], min(left, 1))
        for source in ready:
            source.read_ready()
        if any(s.closed for s in sources) and not until():
            raise BenchError(f"{what}: the line closed first")
    return time.perf_counter()


class TimedDisplay:
    """One display file being timed: the file's opening watched, the program started
    (start(), a Child), its output read by reader. finish() times it from the file's
    opening until done(self) and returns after(self, seconds), called with the program
    still running; then the program is stopped."""

    def __init__(self, what, path, reader, start, done, after, timeout, cleanup=()):
        self.what, self.reader, self.done, self.after = what, reader, done, after
        self.timeout = timeout
        self.cleanup = list(cleanup)
        self.opens = FileOpens(path)
        self.child = None
        try:
            self.child = start()
        except BaseException:
            self.close()
            raise

    def began_early(self):
        """Whether the file was opened before finish() was called (its time then is
        unknown)."""
        return bool(select.select([self.opens], [], [], 0)[0])

    def finish(self):
        try:
            pump([self.opens, self.reader], lambda: self.opens.opened_at is not None,
                 self.timeout, f"{self.what}: the display file opened")
            ended = pump([self.reader], lambda: self.done(self),
                         self.timeout, f"{self.what}: the display's end")
            return self.after(self, ended - self.opens.opened_at)
        finally:
            self.close()

    def close(self):
        if self.child is not None:
            self.child.stop()
            self.child = None
        for close in self.cleanup:
            close()
        self.cleanup = []
        self.opens.close()


# The door's title screen stays 4.5 s; programs started within this time of the first
# have all started before its display begins.
START_WINDOW = 3.5


def in_turn(prepares, gap):
    """Results of prepare().finish() for each prepare, in order. With gap, programs are
    started gap seconds apart, as many together as start within START_WINDOW, so that
    their title pauses pass together; gap must be longer than one display. One whose
    display began before its turn is measured again alone."""
    results = []
    batch = int(START_WINDOW / gap) + 1 if gap else 1
    for first in range(0, len(prepares), batch):
        group = prepares[first:first + batch]
        started = []
        try:
            for i, prepare in enumerate(group):
                if i:
                    time.sleep(gap)
                started.append(prepare())
            for i, prepare in enumerate(group):
                # (The first of a group is not started ahead: cat opens the file at once.)
                if i and started[i].began_early():
                    started[i].close()
                    started[i] = prepare()
                results.append(started[i].finish())
        finally:
            for display in started:
                display.close()
    return results


def runs_in_turn(kinds, prepare, settings, runs=None, ahead=True):
    """{kind: results}: runs (default settings.runs) displays of each kind (prepare(kind)
    gives one), fewer when one takes long. The first is measured alone; with ahead, its
    time sets how far ahead the others are started (for programs with a title pause)."""
    runs = runs or settings.runs
    first = prepare(kinds[0]).finish()
    count = max(1, min(runs, int(settings.series_seconds / max(first.seconds, 1e-3))))
    gap = 2 * first.seconds + 0.25 if ahead else 0
    if gap > START_WINDOW:
        gap = 0
    order = [kind for n in range(count) for kind in kinds][1:]
    results = {kind: [] for kind in kinds}
    results[kinds[0]].append(first)
    for kind, result in zip(order, in_turn([lambda k=k: prepare(k) for k in order], gap)):
        results[kind].append(result)
    return results


def sleep_reading(sources, seconds):
    """Waits, reading whatever arrives meanwhile (so no output of the program blocks)."""
    deadline = time.monotonic() + seconds
    while (left := deadline - time.monotonic()) > 0:
        ready, _, _ = select.select([s for s in sources if not s.closed], [], [], left)
        for source in ready:
            source.read_ready()


_ESCAPES = re.compile(rb"\x1b(?:\[[0-?]*[ -/]*[@-~]|[()*+].|.)")


def screen_text(data):
    """Text of terminal output with the control sequences and blanks taken out (a screen
    update may skip cells that already show a blank)."""
    return _ESCAPES.sub(b"", data).replace(b" ", b"")


# ------------------------------------------------------------------ process figures

def cpu_and_switches(pid):
    """(CPU seconds, voluntary + involuntary context switches) of all of pid's threads."""
    cpu = 0
    switches = 0
    for task in Path(f"/proc/{pid}/task").glob("*"):
        cpu += int((task / "schedstat").read_text().split()[0])
        for line in (task / "status").read_text().splitlines():
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                switches += int(line.split()[1])
    return cpu / 1e9, switches


def idle_figures(pid, sources, seconds):
    """(CPU %, wake-ups per second) of pid over seconds of waiting."""
    cpu0, switches0 = cpu_and_switches(pid)
    began = time.monotonic()
    sleep_reading(sources, seconds)
    cpu1, switches1 = cpu_and_switches(pid)
    elapsed = time.monotonic() - began
    return 100 * (cpu1 - cpu0) / elapsed, (switches1 - switches0) / elapsed


def median(values):
    return statistics.median(values)


def p95(values):
    ordered = sorted(values)
    return ordered[max(0, math.ceil(0.95 * len(ordered)) - 1)]


def header(text):
    print()
    print(text, flush=True)


def row(label, text):
    print(f"  {label:<28} {text}", flush=True)


# ------------------------------------------------------------------ the summary

@dataclass
class Target:
    what: str
    shown: str       # the figure as printed
    goal: str        # the target as printed
    met: bool


@dataclass
class Summary:
    targets: list = field(default_factory=list)
    errors: list = field(default_factory=list)

    def add(self, what, shown, goal, met):
        self.targets.append(Target(what, shown, goal, met))

    def print(self):
        header("summary: each figure beside its target")
        width = max(len(t.what) for t in self.targets) if self.targets else 0
        for t in self.targets:
            verdict = "met" if t.met else "NOT met"
            print(f"  {t.what:<{width}}  {t.shown:>14}  target {t.goal:<12} {verdict}")
        for error in self.errors:
            print(f"  error: {error}")
