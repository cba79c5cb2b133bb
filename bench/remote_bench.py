"""bench/remote: the door with a caller on a loopback socket (PC_COM1=fd:N, the door's own
driver), each figure beside a plain program over the same kind of socket in the same run:

  keystroke to echo   a key typed at a question until its echo is back, beside cat echoing
  idle CPU            CPU seconds the door uses while it waits 30 s at a question
  display throughput  a large display file to a caller reading as fast as it can, beside
                      cat of the same file to the same kind of socket

  python3 bench/remote_bench.py BUILD_DIR [--idle-seconds 30]
"""

import argparse
import os
import select
import socket
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

from tools import board_fixture as bf  # noqa: E402

QUESTION = b"What is your REAL name?"
KEYS = 300
FILE_LINES = 40000
LINE = b"%06d The quick brown fox jumps over the lazy dog, then sits for a while.\r\n"
CPU_TARGET = 0.05


class Line:
    """The caller's end of a socket pair; the other end goes to the program."""

    def __init__(self):
        self.ours, self.theirs = socket.socketpair()
        self.received = bytearray()

    def read_until(self, text, timeout=60):
        deadline = time.monotonic() + timeout
        while self.received.find(text) < 0:
            ready, _, _ = select.select([self.ours], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                raise RuntimeError(f"{text!r} never came")
            chunk = self.ours.recv(1 << 16)
            if not chunk:
                raise RuntimeError(f"the line closed before {text!r}")
            self.received += chunk

    def echo_time(self, key, echo):
        """Seconds from sending key until echo has come back."""
        start = len(self.received)
        began = time.perf_counter()
        self.ours.sendall(key)
        while self.received.find(echo, start) < 0:
            select.select([self.ours], [], [], 5)
            self.received += self.ours.recv(1 << 16)
        return time.perf_counter() - began


def start_door(build, board, line):
    fd = line.theirs.fileno()
    env = {**os.environ, **board.env, "PC_CONSOLE": "none", "PC_COM1": f"fd:{fd}"}
    door = subprocess.Popen([str(build / "regdoor"), *board.args], cwd=board.door_dir, env=env,
                            pass_fds=(fd,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    line.theirs.close()
    return door


def start_cat(line, *args):
    fd = line.theirs.fileno()
    cat = subprocess.Popen(["cat", *args], stdin=fd if not args else subprocess.DEVNULL,
                           stdout=fd)
    line.theirs.close()
    return cat


def cpu_seconds(pid):
    """CPU time of the process in nanoseconds' precision (the scheduler's own count)."""
    return int(Path(f"/proc/{pid}/schedstat").read_text().split()[0]) / 1e9


def make_remote_board(directory, display_file=None):
    door_config = {"SerialDriverLine": "IRQ"}
    if display_file:
        door_config["PreQuestionsFile"] = "D:\\DOOR\\LONG"
    board = bf.make_board(directory, pcboard_sys={"Graphics": "N", "ConnectSpeed": "38400",
                                                  "PortSpeed": "38400"},
                          door_config=door_config,
                          settings={"Questions": ["What is your REAL name?"] + ["Blank"] * 75,
                                    "LogAnswers": "N"})
    if display_file:
        (board.door_dir / "LONG").write_bytes(display_file)
    return board


def millis(values):
    return f"median {statistics.median(values) * 1000:.3f} ms, p95 " \
           f"{sorted(values)[int(len(values) * 0.95)] * 1000:.3f} ms"


def bench_echo_and_idle(build, idle_seconds):
    with tempfile.TemporaryDirectory() as directory:
        board = make_remote_board(directory)
        line = Line()
        door = start_door(build, board, line)
        try:
            line.read_until(QUESTION)
            time.sleep(0.5)  # the door settles into its key wait
            before = cpu_seconds(door.pid)
            time.sleep(idle_seconds)
            idle = cpu_seconds(door.pid) - before
            door_times = []
            for _ in range(KEYS):
                door_times.append(line.echo_time(b"a", b"a"))
                door_times.append(line.echo_time(b"\b", b"\b \b"))
        finally:
            door.kill()
            door.wait()
    cat_line = Line()
    cat = start_cat(cat_line)
    cat_times = [cat_line.echo_time(b"a", b"a") for _ in range(2 * KEYS)]
    cat_line.ours.close()
    cat.wait()
    print(f"  keystroke to echo, regdoor: {millis(door_times)} ({len(door_times)} keys)")
    print(f"  keystroke to echo, cat:     {millis(cat_times)}")
    verdict = "under" if idle < CPU_TARGET else "OVER"
    print(f"  idle CPU at a question for {idle_seconds} s: {idle:.3f} s "
          f"({verdict} the {CPU_TARGET} s target)")


def bench_display(build):
    content = b"".join(LINE % n for n in range(FILE_LINES))
    last = LINE % (FILE_LINES - 1)
    with tempfile.TemporaryDirectory() as directory:
        board = make_remote_board(directory, content)
        line = Line()
        door = start_door(build, board, line)
        try:
            line.read_until(LINE % 0)
            began = time.perf_counter()
            line.read_until(last, timeout=300)
            door_seconds = time.perf_counter() - began
        finally:
            door.kill()
            door.wait()
        path = board.door_dir / "LONG"
        cat_line = Line()
        began = time.perf_counter()
        cat = start_cat(cat_line, str(path))
        cat_line.read_until(last)
        cat_seconds = time.perf_counter() - began
        cat.wait()
    size = len(content) / 1e6
    print(f"  display file of {size:.1f} MB, regdoor: {door_seconds:.3f} s "
          f"({size / door_seconds:.2f} MB/s)")
    print(f"  the same file, cat:           {cat_seconds:.3f} s "
          f"({size / cat_seconds:.2f} MB/s)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=Path)
    parser.add_argument("--idle-seconds", type=float, default=30)
    options = parser.parse_args()
    options.build = options.build.resolve()
    bench_echo_and_idle(options.build, options.idle_seconds)
    bench_display(options.build)


if __name__ == "__main__":
    main()
