"""Plays the board for one remote call of regdoor over telnet.

Given a board directory laid out by tools/board_fixture.py's make_board (DIR/PCB and
DIR/DOOR, drive D: of the door's PC) and a user record number, it waits for one telnet
caller on a loopback port, writes PCBOARD.SYS for that caller as a board does before it
opens a door (remote connect and port speeds, ANSI or not, time limit, logon minute),
starts regdoor with the caller's socket on PC_COM1=telnet:N, and when the door has ended
prints the outcome: the record's changed fields, the answers block the call added,
PCBOARD.SYS as the door wrote it back, and the door's exit code.

  python3 tools/host_sim.py DIR RECORD [--port N] [--graphics Y|N|7]
      [--connect-speed 38400] [--port-speed 38400] [--time-limit 60]
      [--run-mode WORD] [--start "YYYY-MM-DD HH:MM:SS" [--rate N]] [--regdoor PATH]

--port 0 (the default) takes a free port; the port is said on the first line of output
("host_sim: telnet 127.0.0.1 PORT"). --start runs the door on a faked clock (libfaketime
preloaded) from that moment (the logon minute follows it), running --rate times as fast
(default: real speed). The door's console is this terminal, unless PC_CONSOLE=none is in
the environment. Exit status: the door's exit code; 2 when the
call never began.
"""

import argparse
import datetime
import os
import socket
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

from tools import board_fixture as bf  # noqa: E402
from tools import faked_clock  # noqa: E402

SOURCE_DIR = Path(__file__).resolve().parents[1]
DRIVE = "D"
CALLER_WIRING = "PC_COM1"


def board_of(directory):
    """The Board of a directory laid out by make_board, without writing anything."""
    root = Path(directory).resolve()
    system_dir, door_dir = root / bf.SYSTEM_FOLDER, root / bf.DOOR_FOLDER
    board = bf.Board(root=root, drive=DRIVE, system_dir=system_dir, door_dir=door_dir,
                     pcboard_sys=system_dir / "PCBOARD.SYS",
                     pcboard_dat=system_dir / "PCBOARD.DAT", users=system_dir / "USERS",
                     door_config=door_dir / bf.DOOR_CONFIG_NAME,
                     settings=door_dir / bf.SETTINGS_NAME,
                     args=[bf.DOOR_CONFIG_NAME, f"{DRIVE}:\\{bf.SYSTEM_FOLDER}"],
                     env={f"PC_DRIVE_{DRIVE}": str(root)})
    lines = board.door_config.read_bytes().decode("cp437").splitlines()
    if len(lines) > 1 and lines[1].strip():
        board.answers = board.host_path(lines[1].strip())
    return board


def caller_pcboard_sys(record, graphics, connect_speed, port_speed, time_limit, now):
    """PCBOARD.SYS for the caller of a record, as the board writes it when it opens a door."""
    name = record["UserName"].strip()
    return bf.build_pcboard_sys(
        now=now, Graphics=graphics, ConnectSpeed=connect_speed, PortSpeed=port_speed,
        UserRecordNumber=record["number"], FullName=name[:25],
        FirstName=(name.split() or [""])[0][:15], TimeLimit=time_limit,
        MinutesLeft=time_limit)


def listen(port):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", port))
    server.listen(1)
    return server


def door_command(regdoor, board, run_mode):
    return [str(regdoor), *board.args] + ([run_mode] if run_mode else [])


def door_environment(board, fd, start, rate):
    env = {**os.environ, **board.env, CALLER_WIRING: f"telnet:{fd}"}
    return faked_clock.environment(start, rate, env) if start else env


def changed_fields(before, after):
    return [(name, before[name], after[name]) for name in before if before[name] != after[name]]


def print_outcome(out, number, record_before, record_after, answers, sys_written, sys_back,
                  code):
    out.write(f"host_sim: user record {number}, changed fields:\n")
    changes = changed_fields(record_before, record_after)
    for name, old, new in changes:
        out.write(f"  {name}: {old!r} -> {new!r}\n")
    if not changes:
        out.write("  (none)\n")
    out.write("host_sim: answers block:\n")
    for line in answers.decode("cp437").splitlines() or ["(none)"]:
        out.write(f"  {line}\n")
    out.write("host_sim: PCBOARD.SYS as written back:\n")
    if sys_back == sys_written:
        out.write("  (as the board wrote it)\n")
    elif sys_back[9:128] == b" " * 119:
        out.write("  blanked from byte 9 to 127 (the door logged the caller off)\n")
    else:
        fields = bf.read_pcboard_sys(sys_back)
        written = bf.read_pcboard_sys(sys_written)
        for name, value in fields.items():
            mark = "" if written[name] == value else "   (changed)"
            out.write(f"  {name}: {value!r}{mark}\n")
    out.write(f"host_sim: regdoor exit code {code}\n")
    out.flush()


def run_call(options, out=sys.stdout):
    board = board_of(options.directory)
    record = bf.read_user(board.users, options.record)
    record_before = dict(record)
    record["number"] = options.record
    start = options.start
    now = datetime.datetime.fromisoformat(start) if start else datetime.datetime.now()
    answers_before = board.answers.read_bytes() if board.answers and board.answers.exists() else b""

    server = listen(options.port)
    out.write(f"host_sim: telnet 127.0.0.1 {server.getsockname()[1]}\n")
    out.flush()
    with server:
        caller, _ = server.accept()
    with caller:
        sys_written = caller_pcboard_sys(record, options.graphics, options.connect_speed,
                                         options.port_speed, options.time_limit, now)
        board.pcboard_sys.write_bytes(sys_written)
        fd = caller.fileno()
        door = subprocess.Popen(door_command(options.regdoor, board, options.run_mode),
                                cwd=board.door_dir,
                                env=door_environment(board, fd, start, options.rate),
                                pass_fds=(fd,))
    # The socket is the door's alone now: when it hangs up, the caller sees the end.
    code = door.wait()

    answers_after = board.answers.read_bytes() if board.answers and board.answers.exists() else b""
    added = answers_after[len(answers_before):] if answers_after.startswith(answers_before) \
        else answers_after
    print_outcome(out, options.record, record_before, bf.read_user(board.users, options.record),
                  added, sys_written, board.pcboard_sys.read_bytes(), code)
    return code


def main(argv=None):
    parser = argparse.ArgumentParser(description="Plays the board for a remote call of regdoor.")
    parser.add_argument("directory", help="board directory made by board_fixture.make_board")
    parser.add_argument("record", type=int, help="the caller's USERS record number (from 1)")
    parser.add_argument("--port", type=int, default=0, help="loopback port (0: a free one)")
    parser.add_argument("--graphics", choices=("Y", "N", "7"), default="Y",
                        help="Y: an ANSI caller, N: plain, 7: plain with 7-bit bytes")
    parser.add_argument("--connect-speed", default="38400")
    parser.add_argument("--port-speed", default="38400")
    parser.add_argument("--time-limit", type=int, default=60, help="minutes")
    parser.add_argument("--run-mode", default="", help="third word of the door's command line")
    parser.add_argument("--start", help="run the door under faketime from this local time")
    parser.add_argument("--rate", type=float, help="with --start: the faked clock's speed")
    parser.add_argument("--regdoor", default=str(SOURCE_DIR / "build" / "regdoor"))
    options = parser.parse_args(argv)
    try:
        if not Path(options.regdoor).exists():
            raise OSError(f"{options.regdoor} is not built")
        return run_call(options)
    except (OSError, ValueError, IndexError) as error:
        print(f"host_sim: {error}", file=sys.stderr)
        return 2
    except KeyboardInterrupt:
        return 2


if __name__ == "__main__":
    sys.exit(main())
