"""Bytes after a stop key: during a long ANSI display to a caller on a loopback TCP socket,
the caller's Ctrl-K or Ctrl-S, or the sysop's Ctrl-K at the console (a pseudo-terminal),
and how many bytes the caller then receives before the stop shows ("^K", or the line going
quiet after a Ctrl-S) beyond what the door's socket and the caller's already held when
the key was sent (SIOCOUTQ of the door's socket, SIOCINQ of the caller's)."""

import fcntl
import os
import socket
import struct
import tempfile
import termios
from pathlib import Path

from bench_common import (BIOS_DRIVER, OWN_DRIVER, Child, Console, Reader, display_file,
                          door_argv, door_env, header, make_board, pump, row, sleep_reading,
                          tcp_pair)

CTRL_K, CTRL_S = b"\x0b", b"\x13"
STOP_NOTICE = b"^K"
# (who presses it, the key, the drivers on which it stops output)
KEYS = (("caller", CTRL_K, (OWN_DRIVER,)), ("caller", CTRL_S, (OWN_DRIVER,)),
        ("sysop", CTRL_K, (OWN_DRIVER, BIOS_DRIVER)))
WIRINGS = ("fd", "telnet")
KEY_NAMES = {CTRL_K: "Ctrl-K", CTRL_S: "Ctrl-S"}
DRIVER_NAMES = {OWN_DRIVER: "own driver", BIOS_DRIVER: "BIOS driver"}
BEFORE_KEY = 200_000     # bytes read before the key is pressed
QUIET_SECONDS = 1.0      # a held line: nothing for this long
SMALL_BUFFER = 65536     # the sockets' buffers, so that what they hold stays small
START_TIMEOUT = 60
TARGET = 1024
NOTICE_TAIL = 16384     # the notice and the question screen after it, read at once


def queued(sock, request):
    return struct.unpack("i", fcntl.ioctl(sock.fileno(), request, struct.pack("i", 0)))[0]


def held(door_socket, ours):
    """What the two sockets hold between the door and the reader."""
    return queued(door_socket, termios.TIOCOUTQ) + queued(ours, termios.FIONREAD)


def one_stop(directory, settings, who, key, wiring, driver, content):
    board = make_board(directory, display=content, driver=driver)
    ours, theirs = tcp_pair(SMALL_BUFFER)
    door_socket = socket.socket(fileno=os.dup(theirs.fileno()))
    console = Console() if who == "sysop" else None
    reader = Reader(ours, NOTICE_TAIL)
    sources = [reader] + ([Reader(console.master)] if console else [])
    fd = theirs.fileno()
    wiring_env = {"PC_COM1": f"{wiring}:{fd}"}
    if console is None:
        wiring_env["PC_CONSOLE"] = "none"
    door = None
    try:
        door = Child(door_argv(settings, board), cwd=board.door_dir, console=console,
                     env=door_env(board, **wiring_env), pass_fds=(fd,))
        theirs.close()
        if console:
            console.started()
        pump(sources, lambda: reader.count >= BEFORE_KEY, START_TIMEOUT, "the display")
        before = held(door_socket, ours)
        since = reader.count
        if console:
            os.write(console.master, key)
        else:
            ours.sendall(key)
        if key == CTRL_K:
            pump(sources, lambda: STOP_NOTICE in reader.tail, START_TIMEOUT, "the ^K")
            got = reader.count - since
            # The notice's own bytes and what followed it in the same read are not counted.
            got -= len(reader.tail) - reader.tail.rindex(STOP_NOTICE)
        else:
            last = -1
            while last != reader.count:
                last = reader.count
                sleep_reading(sources, QUIET_SECONDS)
            got = reader.count - since
        return got - before, before
    finally:
        if door is not None:
            door.stop()
        door_socket.close()
        ours.close()
        theirs.close()
        if console:
            console.close()


def bench_stop_keys(settings, summary):
    header(f"bytes after a stop key: {BEFORE_KEY // 1000} kB into a long ANSI display to a "
           f"caller reading 1 MiB at a time on loopback TCP (buffers {SMALL_BUFFER // 1024} "
           f"KiB), the key pressed; the bytes received before the stop shows (\"^K\", or "
           f"{QUIET_SECONDS:g} s of quiet after Ctrl-S) beyond what the two sockets held at "
           f"the key (SIOCOUTQ + SIOCINQ)")
    content = display_file(max(settings.file_bytes, 2_000_000))
    with tempfile.TemporaryDirectory(prefix="bench-stop-") as directory:
        n = 0
        for who, key, drivers in KEYS:
            for driver in drivers:
                for wiring in WIRINGS:
                    n += 1
                    after, before = one_stop(Path(directory) / str(n), settings, who, key,
                                             wiring, driver, content)
                    what = f"{who}'s {KEY_NAMES[key]}, {wiring}:, {DRIVER_NAMES[driver]}"
                    row(what, f"{after:8d} bytes after the key   (sockets held {before})")
                    summary.add(f"bytes after a stop key, {what}", f"{after} B",
                                f"<= {TARGET} B", after <= TARGET)
