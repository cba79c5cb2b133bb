"""A large ANSI display file to a caller on a loopback TCP socket who reads as fast as
he can, for each line kind (PC_COM1=fd:N and telnet:N, the door's own driver and the
BIOS driver), beside cat of the same file into the same kind of socket, read by the same
reader. From the same runs: bytes per TCP segment and peak memory; from one run of each
under strace: system calls per KiB delivered."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

from bench_common import (BIOS_DRIVER, END_LINE, MB, MIB, OWN_DRIVER, BenchError, Child,
                          Reader, TimedDisplay, display_file, display_path, door_argv,
                          door_env, header, make_board, median, row, runs_in_turn,
                          tcp_bytes_per_segment, tcp_pair)

KINDS = (("fd", OWN_DRIVER), ("fd", BIOS_DRIVER), ("telnet", OWN_DRIVER),
         ("telnet", BIOS_DRIVER))
CAT = ("cat", None)
DRIVER_NAMES = {OWN_DRIVER: "own driver", BIOS_DRIVER: "BIOS driver"}
CAT_RUNS = 7            # cat is quick: more runs steady its median


def kind_label(kind):
    wiring, driver = kind
    return "cat" if kind == CAT else f"{wiring}:, {DRIVER_NAMES[driver]}"


@dataclass
class Run:
    seconds: float        # from the file's opening to its last line received
    received: int         # every byte the reader took
    bytes_per_segment: float
    peak_kib: int


class Boards:
    """A board of its own for every display (a watch on its file sees only that run)."""

    def __init__(self, directory, content):
        self.directory, self.content = Path(directory), content
        self.made = 0

    def new(self, driver):
        self.made += 1
        return make_board(self.directory / str(self.made), display=self.content,
                          driver=driver or OWN_DRIVER)


def _program(settings, board, kind, theirs, trace_to):
    """The sender on theirs: the door wired to it, or cat (kept running afterwards by
    reading its standard input, so that its memory can still be read)."""
    prefix = ["strace", "-f", "-c", "-o", str(trace_to)] if trace_to else []
    fd = theirs.fileno()
    if kind == CAT:
        return Child([*prefix, "cat", str(display_path(board)), "-"], stdout=fd,
                     stdin=subprocess.PIPE)
    wiring, _ = kind
    return Child([*prefix, *door_argv(settings, board)], cwd=board.door_dir,
                 env=door_env(board, PC_CONSOLE="none", PC_COM1=f"{wiring}:{fd}"),
                 pass_fds=(fd,))


def socket_display(settings, boards, kind, trace_to=None):
    """A TimedDisplay of one display to a reader on a loopback TCP socket."""
    board = boards.new(kind[1])
    ours, theirs = tcp_pair()
    reader = Reader(ours)
    cut_off = settings.traced_seconds if trace_to else None

    def start():
        try:
            return _program(settings, board, kind, theirs, trace_to)
        finally:
            theirs.close()

    def done(display):
        if END_LINE in reader.tail:
            return True
        return cut_off is not None and time.perf_counter() - display.opens.opened_at > cut_off

    def after(display, seconds):
        run = Run(seconds, reader.count, tcp_bytes_per_segment(ours),
                  0 if trace_to else display.child.peak_kib())
        if trace_to:
            # strace writes its count once the program it traces has ended.
            for pid in display.child.children():
                os.kill(pid, signal.SIGKILL)
            if not display.child.wait(30):
                raise BenchError(f"{kind_label(kind)}: strace did not end")
        return run

    timeout = 30 + settings.traced_seconds if trace_to else settings.display_timeout()
    return TimedDisplay(kind_label(kind), display_path(board), reader, start, done, after,
                        timeout, cleanup=[ours.close, theirs.close])


def bench_display(settings, summary):
    content = display_file(settings.file_bytes)
    size = len(content)
    header(f"display to a socket caller: a {size / MB:.1f} MB ANSI display file through the "
           f"door to a caller on loopback TCP reading 1 MiB at a time, timed from the file's "
           f"opening to its last line; baseline cat FILE into the same kind of socket, same "
           f"reader; medians (MB = 10^6 bytes)")
    with tempfile.TemporaryDirectory(prefix="bench-line-") as directory:
        boards = Boards(directory, content)
        cats = runs_in_turn([CAT], lambda k: socket_display(settings, boards, k), settings,
                            runs=max(settings.runs, CAT_RUNS), ahead=False)[CAT]
        doors = runs_in_turn(KINDS, lambda k: socket_display(settings, boards, k), settings)
    cat_rate = size / MB / median([r.seconds for r in cats])
    for kind, runs in doors.items():
        rate = size / MB / median([r.seconds for r in runs])
        ratio = rate / cat_rate
        row(kind_label(kind), f"regdoor {rate:9.2f} MB/s   cat {cat_rate:9.2f} MB/s   "
                              f"door/cat {ratio:8.4f}x   ({len(runs)} runs, cat {len(cats)})")
        summary.add(f"display to a socket caller, {kind_label(kind)}: door/cat",
                    f"{ratio:.4f}x", ">= 0.01x", ratio >= 0.01)

    header("bytes per TCP segment the caller received (TCP_INFO bytes_received / "
           "data_segs_in of the reader's socket), same runs, medians")
    cat_segment = median([r.bytes_per_segment for r in cats])
    for kind, runs in doors.items():
        row(kind_label(kind), f"regdoor {median([r.bytes_per_segment for r in runs]):9.1f}"
                              f"   cat {cat_segment:9.1f}")

    header("peak memory during the display (VmHWM of the process just before it is "
           "stopped), largest of the same runs")
    cat_peak = max(r.peak_kib for r in cats) * 1024 / MIB
    peak = 0
    for kind, runs in doors.items():
        door_peak = max(r.peak_kib for r in runs) * 1024 / MIB
        peak = max(peak, door_peak)
        row(kind_label(kind), f"regdoor {door_peak:7.2f} MiB   cat {cat_peak:7.2f} MiB")
    summary.add("peak memory of the door during a display", f"{peak:.2f} MiB", "< 8 MiB",
                peak < 8)


def _calls(path):
    """Total calls of an strace -c summary."""
    for line in Path(path).read_text().splitlines():
        words = line.split()
        if words and words[-1] == "total":
            return int(words[3])
    raise BenchError(f"no total in the strace summary {path}")


def bench_system_calls(settings, summary):
    content = display_file(settings.file_bytes)
    header(f"system calls per KiB delivered on the same display, one run of each under "
           f"strace -f -c, cut off after {settings.traced_seconds:g} s of display (every call of the "
           f"process, start-up included; KiB = bytes the caller received / 1024)")
    if shutil.which("strace") is None:
        raise BenchError("strace is not installed (script/setup installs it)")
    with tempfile.TemporaryDirectory(prefix="bench-strace-") as directory:
        boards = Boards(directory, content)
        traces = {}

        def traced(kind):
            traces[kind] = Path(directory) / f"strace-{len(traces)}.txt"
            return socket_display(settings, boards, kind, trace_to=traces[kind])

        runs = runs_in_turn([CAT], traced, settings, runs=1, ahead=False)
        runs.update(runs_in_turn(KINDS, traced, settings, runs=1))
        per_kib = {kind: _calls(traces[kind]) / (run[0].received / 1024)
                   for kind, run in runs.items()}
    for kind in KINDS:
        run = runs[kind][0]
        row(kind_label(kind), f"regdoor {per_kib[kind]:10.3f} calls/KiB over "
                              f"{run.received / 1024:.0f} KiB   cat {per_kib[CAT]:7.3f} calls/KiB")
        summary.add(f"display to a socket caller, {kind_label(kind)}: KiB per call",
                    f"{1 / per_kib[kind]:.3f} KiB", ">= 1 KiB", per_kib[kind] <= 1)
