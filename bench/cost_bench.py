"""Instructions a byte: the door under callgrind showing a display file to a caller on
a loopback TCP socket (fd:), for both drivers. Two files of different sizes are shown;
the difference of the instruction counts over the difference of the sizes leaves the
start-up, the title pause and the question out."""

import re
import shutil
import tempfile
from pathlib import Path

from bench_common import (BIOS_DRIVER, END_LINE, OWN_DRIVER, BenchError, Child, Reader,
                          display_file, door_argv, door_env, header, make_board, pump, row,
                          tcp_pair)

# Each driver with its target: half of what it took before its machinery was made cheap
# (899 and 719 instructions a byte, measured the same way).
DRIVERS = ((OWN_DRIVER, "own driver", 450), (BIOS_DRIVER, "BIOS driver", 360))
SMALL, LARGE = 40_000, 240_000   # bytes of the two display files
TIMEOUT = 600                    # callgrind runs the door some 50 times slower


def _instructions(path):
    """The instruction count (Ir) of a callgrind output file."""
    match = re.search(r"^(?:summary|totals): (\d+)", Path(path).read_text(), re.MULTILINE)
    if match is None:
        raise BenchError(f"no instruction count in {path}")
    return int(match.group(1))


def _run(settings, directory, driver, size):
    """Instructions the door spent showing a file of size bytes, start to end."""
    content = display_file(size)
    board = make_board(Path(directory) / f"{driver}-{size}", display=content, driver=driver)
    out = Path(directory) / f"callgrind-{driver}-{size}.out"
    ours, theirs = tcp_pair()
    reader = Reader(ours)
    fd = theirs.fileno()
    try:
        door = Child(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                      *door_argv(settings, board)], cwd=board.door_dir,
                     env=door_env(board, PC_CONSOLE="none", PC_COM1=f"fd:{fd}"),
                     pass_fds=(fd,))
    finally:
        theirs.close()
    try:
        pump([reader], lambda: END_LINE in reader.tail, TIMEOUT,
             f"callgrind, {driver}: the display's end")
        ours.close()  # the caller hangs up: the door ends and callgrind writes its count
        if not door.wait(TIMEOUT):
            raise BenchError(f"callgrind, {driver}: the door did not end after the hang-up")
    finally:
        door.stop()
        ours.close()
    return len(content), _instructions(out)


def bench_instructions(settings, summary):
    header(f"instructions a byte: the door under callgrind showing a {SMALL // 1000} kB and a "
           f"{LARGE // 1000} kB display file to a caller on loopback TCP (fd:); the "
           f"difference of the counts over the difference of the sizes")
    if shutil.which("valgrind") is None:
        raise BenchError("valgrind is not installed (script/setup installs it)")
    with tempfile.TemporaryDirectory(prefix="bench-cost-") as directory:
        for driver, name, target in DRIVERS:
            small_bytes, small = _run(settings, directory, driver, SMALL)
            large_bytes, large = _run(settings, directory, driver, LARGE)
            per_byte = (large - small) / (large_bytes - small_bytes)
            row(name, f"{per_byte:8.1f} instructions a byte")
            summary.add(f"instructions a byte, {name}", f"{per_byte:.1f}", f"<= {target}",
                        per_byte <= target)
