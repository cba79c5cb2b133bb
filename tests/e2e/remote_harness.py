"""Remote calls of build/regdoor: the caller on a socket, as a board hands the call over.

RemoteRun starts the door on a board fixture with the caller's end of a socket pair on
PC_COM1 (fd:N raw, or telnet:N), no console (PC_CONSOLE=none) and a fast faked clock; the
test holds the other end as a Caller. HostSimCall runs tools/host_sim.py, which waits for
a telnet caller on a loopback port, and connects a Caller to it."""

import fcntl
import os
import re
import select
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import unittest
from pathlib import Path

from regdoor_harness import (FAKETIME_READY, FAST, REGDOOR, SOURCE_DIR, START, bf,  # noqa: F401
                             faked_clock, make_board, questions)
from waiting import wait_for_exit, wait_until

IAC, SB, SE = 255, 250, 240
TELNET_VERBS = range(251, 255)  # WILL WONT DO DONT
REMOTE_READY = REGDOOR.exists() and FAKETIME_READY
needs_remote = unittest.skipUnless(REMOTE_READY, "build/regdoor or faketime is missing")
OWN_DRIVER, BIOS_DRIVER = "IRQ", "BIOS"   # first lines of the door configuration
HOST_SIM = SOURCE_DIR / "tools" / "host_sim.py"


def remote_board(test, driver=BIOS_DRIVER, graphics="N", connect="38400", port="38400",
                 door_config=None, pcboard_sys=None, **options):
    """A board whose PCBOARD.SYS describes a remote caller on COM1."""
    sys_fields = {"Graphics": graphics, "ConnectSpeed": connect, "PortSpeed": port,
                  "LogonTime": START[11:16], **(pcboard_sys or {})}
    return make_board(test, pcboard_sys=sys_fields,
                      door_config={"SerialDriverLine": driver, **(door_config or {})},
                      **options)


def long_display(lines):
    """A display file of that many numbered lines, bytes 255 and 254 on each: a telnet line
    doubles the first, also when the output queue is full."""
    return b"".join(b"Line %05d \xff\xfe of the long display file, in order.\r\n" % n
                    for n in range(lines))


def long_display_board(test, lines, questions_asked, driver=BIOS_DRIVER, **options):
    """A remote board whose caller SAMPLE ONE is shown a long display file (LONG) before
    the questions asked; options as remote_board's."""
    board = remote_board(test, driver=driver,
                         door_config={"PreQuestionsFile": "D:\\DOOR\\LONG",
                                      **options.pop("door_config", {})},
                         settings={"Questions": questions(*questions_asked), "LogAnswers": "N"},
                         **options)
    (board.door_dir / "LONG").write_bytes(long_display(lines))
    return board


class Caller:
    """The caller's end of the line. received holds what the door sent, free of telnet
    commands when telnet is on; raw every byte as it came."""

    def __init__(self, sock, telnet=False):
        self.sock = sock
        self.telnet = telnet
        self.raw = bytearray()
        self.received = bytearray()
        self.commands = []      # telnet commands from the door, as bytes
        self.closed = False
        self._pending = bytearray()

    def send(self, data):
        self.sock.sendall(data.encode("cp437") if isinstance(data, str) else data)

    def type_line(self, text):
        self.send((text.encode("cp437") if isinstance(text, str) else text) + b"\r")

    def _take(self, chunk):
        self.raw += chunk
        if not self.telnet:
            self.received += chunk
            return
        self._pending += chunk
        data = self._pending
        i = 0
        while i < len(data):
            if data[i] != IAC:
                self.received.append(data[i])
                i += 1
                continue
            if i + 1 >= len(data):
                break
            verb = data[i + 1]
            if verb == IAC:
                self.received.append(IAC)
                i += 2
            elif verb in TELNET_VERBS:
                if i + 2 >= len(data):
                    break
                self.commands.append(bytes(data[i:i + 3]))
                i += 3
            elif verb == SB:
                end = data.find(bytes([IAC, SE]), i + 2)
                if end < 0:
                    break
                self.commands.append(bytes(data[i:end + 2]))
                i = end + 2
            else:
                self.commands.append(bytes(data[i:i + 2]))
                i += 2
        del data[:i]

    def read_some(self, timeout, limit=65536):
        """Takes what arrives within timeout; False once the door has closed the line."""
        if self.closed:
            return False
        ready, _, _ = select.select([self.sock], [], [], timeout)
        if not ready:
            return True
        try:
            chunk = self.sock.recv(limit)
        except (ConnectionResetError, OSError):
            chunk = b""
        if not chunk:
            self.closed = True
            return False
        self._take(chunk)
        return True

    def _came(self, text, start):
        """Whether text has come after position start, reading for a moment if not yet."""
        if self.received.find(text, start) < 0:
            self.read_some(0.05)
        return self.received.find(text, start) >= 0

    def last_received(self):
        return bytes(self.received[-2000:])

    def line_closed(self):
        return "the door closed the line" if self.closed else None

    def wait_for(self, text, timeout=30, start=0):
        """Everything received, once text has come after position start."""
        text = text.encode("cp437") if isinstance(text, str) else text
        wait_until(lambda: self._came(text, start), f"{text!r} from the door", timeout,
                   state=self.last_received, give_up=self.line_closed, every=0)
        return bytes(self.received)

    def answer(self, prompt, text, timeout=30):
        """Waits for prompt (after what was already answered), then types a line."""
        prompt = prompt.encode("cp437") if isinstance(prompt, str) else prompt
        mark = getattr(self, "_mark", 0)
        self.wait_for(prompt, timeout, mark)
        self._mark = self.received.find(prompt, mark) + len(prompt)
        self.type_line(text)

    def unread(self):
        """The bytes sent that the door has not read yet (on a Unix socket, the kernel
        counts them against the sender until the reader has taken them)."""
        answer = fcntl.ioctl(self.sock.fileno(), termios.TIOCOUTQ, struct.pack("i", 0))
        return struct.unpack("i", answer)[0]

    def arrived(self):
        """The bytes the door has written that the caller has not read (on a Unix socket,
        everything the door's writes put on the line and the caller has yet to take)."""
        answer = fcntl.ioctl(self.sock.fileno(), termios.FIONREAD, struct.pack("i", 0))
        return struct.unpack("i", answer)[0]

    def wait_full(self, clock, seconds=1, timeout=30):
        """Reads nothing until the door has written nothing more for that many seconds of
        its clock: the socket is full. The door's clock when it last wrote."""
        last = {"arrived": -1, "at": 0}

        def full():
            arrived, now = self.arrived(), clock.seconds()
            if arrived != last["arrived"]:
                last.update(arrived=arrived, at=now)
            return now - last["at"] >= seconds
        wait_until(full, "the caller's socket to fill", timeout, state=self.arrived, every=0.005)
        return last["at"]

    def wait_read(self, timeout=30):
        """Until the door has read everything sent to it, reading what it sends meanwhile
        (a door held back by a full line reads nothing)."""
        def taken():
            if self.unread() == 0:
                return True
            self.read_some(0.01)
            return False
        wait_until(taken, "the door to read what was sent", timeout, state=self.unread,
                   give_up=self.line_closed, every=0)

    def quiet_for(self, seconds):
        """Reads until nothing has come for that many seconds; the bytes that came."""
        before = len(self.received)
        while self.read_some(seconds):
            if len(self.received) == before:
                break
            before = len(self.received)
        return bytes(self.received[before:])

    def read_to_end(self, timeout=60):
        """Everything received, once the door has closed the line."""
        wait_until(lambda: not self.read_some(0.05), "the door to close the line", timeout,
                   state=self.last_received, every=0)
        return bytes(self.received)

    def hang_up(self):
        self.sock.close()
        self.closed = True


class RemoteRun:
    """One remote call: the door on a socket pair, the test as the caller. launcher: a
    command that the door's command line is handed to, which runs it; line_options: what
    follows the wiring's descriptor (",utf8"); rate: the faked clock's (REAL: real time).
    clock reads the faked clock."""

    def __init__(self, test, board, wiring="fd", args=None, env=None, start=START, rate=FAST,
                 small_buffers=False, launcher=(), line_options=""):
        self.test = test
        self.board = board
        self.work = Path(tempfile.mkdtemp(prefix="regdoor-remote-"))
        test.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        ours, theirs = socket.socketpair()
        if small_buffers:
            # Little room between the two ends, so a slow reader holds the door back.
            theirs.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 4096)
            ours.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        self.caller = Caller(ours, telnet=wiring == "telnet")
        fd = theirs.fileno()
        env = faked_clock.environment(start, rate, {
            **os.environ, **board.env, "PC_CONSOLE": "none",
            "PC_COM1": f"{wiring}:{fd}{line_options}", **(env or {})})
        self.console = open(self.work / "console.txt", "wb")
        self.clock = faked_clock.Clock(rate)
        self.process = subprocess.Popen(
            [*launcher, str(REGDOOR), *(board.args if args is None else args)],
            cwd=board.door_dir, env=env, pass_fds=(fd,), stdin=subprocess.DEVNULL,
            stdout=self.console, stderr=subprocess.STDOUT)
        theirs.close()
        test.addCleanup(self._stop)

    def _stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.console.close()
        self.caller.hang_up()

    def console_text(self):
        return (self.work / "console.txt").read_bytes().decode("cp437")

    def hold_output(self):
        """The caller's Ctrl-S. Once the door has read it, what was already on its way is
        read: until the line has been quiet for ten seconds of the door's clock."""
        self.caller.send(b"\x13")
        self.caller.wait_read()
        self.caller.quiet_for(self.clock.real_seconds(10))

    def wait_exit(self, timeout=90):
        """The door's exit code; the caller reads on meanwhile (unless hung up), since a
        caller who stops reading holds the door's output back."""
        return serve_until_exit(self.caller, self.process.poll, timeout)


def serve_until_exit(caller, exit_code, timeout):
    """exit_code() once it is no longer None, the caller reading what comes meanwhile."""
    def ended():
        caller.read_some(0)
        return exit_code() is not None
    wait_until(ended, "the door's end", timeout, state=caller.last_received)
    return exit_code()


class HostSimCall:
    """tools/host_sim.py for one record of a board, with a telnet Caller connected to it;
    the door on the fast faked clock, which clock reads."""

    def __init__(self, test, board, record=1, options=()):
        self.test = test
        env = {**os.environ, "PC_CONSOLE": "none"}
        self.clock = faked_clock.Clock(FAST)
        self.process = subprocess.Popen(
            [sys.executable, str(HOST_SIM), str(board.root), str(record), "--start", START,
             "--rate", str(FAST), "--regdoor", str(REGDOOR), *options],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        test.addCleanup(self._stop)
        first = self.process.stdout.readline().decode()
        found = re.match(r"host_sim: telnet 127\.0\.0\.1 (\d+)$", first.strip())
        if not found:
            raise AssertionError(f"host_sim said: {first!r}")
        self.port = int(found.group(1))

    def connect(self):
        caller = Caller(socket.create_connection(("127.0.0.1", self.port)), telnet=True)
        self.test.addCleanup(caller.hang_up)
        return caller

    def outcome(self, timeout=90):
        """The host simulator's report and exit status once the call has ended."""
        code = wait_for_exit(self.process, "the host simulator", timeout)
        return self.process.stdout.read().decode("cp437"), code

    def _stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()


def read_answers(board):
    return board.answers.read_bytes() if board.answers.exists() else b""


def telnet_client_ready():
    return shutil.which("telnet") is not None and shutil.which("tmux") is not None
