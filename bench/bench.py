"""The benchmarks of the built door, each figure beside a baseline measured in the same
run, and a summary of the figures beside their targets. A target not met is reported,
never an error; the exit code is 1 only when something could not be measured.

  python3 bench/bench.py BUILD_DIR [--quick] [--idle-seconds S] [--size BYTES] [--runs N]
"""

import argparse
import signal
import sys
from pathlib import Path

from bench_common import BenchError, Settings, Summary, stop_all
from console_bench import bench_console
from cost_bench import bench_instructions
from echo_bench import bench_idle_and_echo, bench_idle_doors
from line_bench import bench_display, bench_system_calls
from stop_key_bench import bench_stop_keys

SECTIONS = (
    ("display to a socket caller", bench_display),
    ("system calls", bench_system_calls),
    ("bytes after a stop key", bench_stop_keys),
    ("local console display", bench_console),
    ("idle and echo", bench_idle_and_echo),
    ("idle doors", bench_idle_doors),
    ("instructions a byte", bench_instructions),
)


def settings_from(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=Path)
    parser.add_argument("--quick", action="store_true",
                        help="a small file, fewer runs and keys, a short idle wait")
    parser.add_argument("--idle-seconds", type=float)
    parser.add_argument("--size", type=int, help="bytes of the display file")
    parser.add_argument("--runs", type=int, help="throughput runs of each kind, at most")
    parser.add_argument("--only", action="append", choices=[name for name, _ in SECTIONS],
                        help="run only this section (may be given again)")
    options = parser.parse_args(argv)
    settings = Settings(build=options.build.resolve())
    if options.quick:
        settings = Settings(build=settings.build, file_bytes=250_000, runs=3,
                            series_seconds=10, idle_seconds=3, keys=50, traced_seconds=3)
    if options.idle_seconds is not None:
        settings.idle_seconds = options.idle_seconds
    if options.size is not None:
        settings.file_bytes = options.size
    if options.runs is not None:
        settings.runs = options.runs
    settings.only = options.only
    return settings


def main(argv=None):
    settings = settings_from(argv)
    if not settings.regdoor.exists():
        print(f"bench: {settings.regdoor} is not built", file=sys.stderr)
        return 1
    # A stop from outside still kills every program started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    summary = Summary()
    try:
        for name, run in SECTIONS:
            if settings.only and name not in settings.only:
                continue
            try:
                run(settings, summary)
            except BenchError as error:
                print(f"  error: {error}", flush=True)
                summary.errors.append(f"{name}: {error}")
            finally:
                stop_all()
        summary.print()
    finally:
        stop_all()
    return 1 if summary.errors else 0


if __name__ == "__main__":
    sys.exit(main())
