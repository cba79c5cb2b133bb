"""The same large ANSI display file shown by the door in a session at the console, the
sysop's console being a pseudo-terminal whose master is read as fast as it can be,
beside cat of the file to the same kind of pseudo-terminal read by the same reader.

The door draws a screen image, so its output is not the file's bytes: its display has
ended once the question after it is on the terminal. cat's has ended once cat has
exited and everything it wrote has been read."""

import tempfile
from dataclasses import dataclass
from pathlib import Path

from bench_common import (MB, QUESTION, Child, Console, Reader, TimedDisplay, display_file,
                          display_path, door_argv, door_env, header, make_board, median, row,
                          runs_in_turn, screen_text)

# Enough for the question and the screen update that follows it.
CONSOLE_TAIL = 1024
QUESTION_ON_SCREEN = screen_text(QUESTION.encode())
DOOR, CAT = "regdoor", "cat"
CAT_RUNS = 7


@dataclass
class Run:
    seconds: float
    terminal_bytes: int  # what the program wrote to the terminal


def _question_shown(display):
    tail = display.reader.tail
    return b"REAL" in tail and QUESTION_ON_SCREEN in screen_text(tail)


def _cat_done(display):
    return display.reader.closed


def console_display(settings, directory, content, kind):
    board = make_board(Path(directory) / str(len(list(Path(directory).iterdir()))),
                       display=content, local=True)
    path = display_path(board)
    # cat gets a raw terminal, as the door makes its own.
    console = Console(raw=kind == CAT)
    reader = Reader(console.master, CONSOLE_TAIL)

    def start():
        if kind == CAT:
            child = Child(["cat", str(path)], console=console)
        else:
            child = Child(door_argv(settings, board), cwd=board.door_dir, console=console,
                          env=door_env(board))
        console.started()
        return child

    return TimedDisplay(kind, path, reader, start,
                        _cat_done if kind == CAT else _question_shown,
                        lambda display, seconds: Run(seconds, reader.count),
                        settings.display_timeout(), cleanup=[console.close])


def bench_console(settings, summary):
    content = display_file(settings.file_bytes)
    size = len(content)
    header(f"local console display: the {size / MB:.1f} MB file shown by the door in a "
           f"session at the console (an 80x25 pseudo-terminal, TERM=xterm-256color), timed "
           f"from the file's opening to the question after it on the terminal; baseline "
           f"cat FILE to a raw pseudo-terminal until cat has exited and all is read; medians")
    with tempfile.TemporaryDirectory(prefix="bench-console-") as directory:
        def prepare(kind):
            return console_display(settings, directory, content, kind)
        cats = runs_in_turn([CAT], prepare, settings, runs=max(settings.runs, CAT_RUNS),
                            ahead=False)[CAT]
        doors = runs_in_turn([DOOR], prepare, settings)[DOOR]
    door_rate = size / MB / median([r.seconds for r in doors])
    cat_rate = size / MB / median([r.seconds for r in cats])
    ratio = door_rate / cat_rate
    terminal = median([r.terminal_bytes for r in doors]) / MB
    row("session at the console", f"regdoor {door_rate:9.2f} MB/s   cat {cat_rate:9.2f} MB/s   "
                                  f"door/cat {ratio:8.4f}x   ({len(doors)} runs, cat "
                                  f"{len(cats)}; the door wrote {terminal:.1f} MB to the "
                                  f"terminal)")
    summary.add("local console display: door/cat", f"{ratio:.4f}x", ">= 0.2x", ratio >= 0.2)
