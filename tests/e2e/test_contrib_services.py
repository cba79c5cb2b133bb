"""The service examples of contrib/ as they are installed, each serving a telnet caller on a
loopback port who registers: the systemd socket unit and service template (checked by
systemd-analyze, and the service's command line run under systemd-socket-activate
--accept, which hands the connection over as systemd does), the inetd entry (its command
line under systemd-socket-activate --inetd, which hands the listening socket over as
inetd's "wait" does) and the xinetd entry (xinetd itself, in the foreground with a private
configuration), under which a second caller meanwhile is told that the node is busy."""

import getpass
import grp
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from contrib_harness import clock_env, connect, fitted, free_port, installed, \
    loopback_listener, register, registration_board, wait_for_text
from regdoor_harness import needs_door
from remote_harness import needs_remote
from waiting import wait_for_exit

# Where cmake --install puts each, under the prefix.
UNITS = Path("lib/systemd/system")
SOCKET_UNIT = UNITS / "regdoor-node1.socket"
SERVICE_UNIT = UNITS / "regdoor-node1@.service"
EXAMPLES = Path("share/doc/regdoor/examples")
INETD_ENTRY = EXAMPLES / "inetd.conf"
XINETD_ENTRY = EXAMPLES / "xinetd.d" / "regdoor-node1"
BUSY = b"All nodes are busy, please call again later.\r\n"
needs_installer = unittest.skipUnless(shutil.which("cmake"), "cmake is missing")
needs_activate = unittest.skipUnless(shutil.which("systemd-socket-activate"),
                                     "systemd-socket-activate is missing")

# Puts the listening socket on descriptor 3 and says so in LISTEN_FDS and LISTEN_PID,
# as systemd would, then runs the rest of the command line.
WITH_LISTENING_FD = """import os, sys
fd = int(sys.argv[1])
if fd != 3:
    os.dup2(fd, 3)
    os.close(fd)
os.environ.update(LISTEN_FDS="1", LISTEN_PID=str(os.getpid()))
os.execvp(sys.argv[2], sys.argv[2:])
"""


def unit_settings(text):
    """Each key of a unit file's text with its values, in order."""
    settings = {}
    for line in text.splitlines():
        line = line.strip()
        if line and line[0] not in "#;[":
            key, _, value = line.partition("=")
            settings.setdefault(key.strip(), []).append(value.strip())
    return settings


def scratch(test, prefix):
    path = Path(tempfile.mkdtemp(prefix=prefix))
    test.addCleanup(shutil.rmtree, path, ignore_errors=True)
    return path


def socket_activate(test, options, command, env, cwd):
    """command under systemd-socket-activate on a loopback port: the port, the file its
    report goes to (with --accept, "Child N died with code C" once the door has ended)
    and the process (without --accept, the door in its place)."""
    listener, port = loopback_listener(test)
    report = scratch(test, "regdoor-activate-") / "report"
    with open(report, "wb") as out:
        process = subprocess.Popen(
            [sys.executable, "-c", WITH_LISTENING_FD, str(listener.fileno()),
             "systemd-socket-activate", *options,
             *(f"-E{name}={value}" for name, value in env.items()), *command],
            pass_fds=(listener.fileno(),), cwd=cwd, stdin=subprocess.DEVNULL, stdout=out,
            stderr=subprocess.STDOUT)
    listener.close()
    test.addCleanup(stop, process)
    return port, report, process


def stop(process):
    if process.poll() is None:
        process.terminate()
        process.wait()


@needs_door
@needs_remote
@needs_activate
@needs_installer
class SystemdUnits(unittest.TestCase):
    @unittest.skipUnless(shutil.which("systemd-analyze"), "systemd-analyze is missing")
    def test_the_units_verify_with_the_installed_door_and_manual_page(self):
        prefix = installed(self)
        board, _ = registration_board(self)
        units = scratch(self, "regdoor-units-")
        for unit in (SOCKET_UNIT, SERVICE_UNIT):
            (units / unit.name).write_text(fitted((prefix / unit).read_text(), board))
        done = subprocess.run(
            ["systemd-analyze", "verify", *(str(units / u.name) for u in (SOCKET_UNIT,
                                                                          SERVICE_UNIT))],
            capture_output=True, text=True, timeout=60,
            env={**os.environ, "MANPATH": str(prefix / "share" / "man")})
        self.assertEqual((done.returncode, done.stderr), (0, ""))

    def test_a_caller_registers_through_the_socket_unit(self):
        prefix = installed(self)
        self.assertEqual(unit_settings((prefix / SOCKET_UNIT).read_text())["Accept"], ["yes"])
        board, clock = registration_board(self)
        service = unit_settings(fitted((prefix / SERVICE_UNIT).read_text(), board))
        env = dict(pair.split("=", 1) for value in service["Environment"]
                   for pair in shlex.split(value))
        port, report, _ = socket_activate(self, ["--accept"], shlex.split(service["ExecStart"][0]),
                                       {**env, **clock_env(self)}, "/")
        register(self, board, clock, connect(self, port))
        self.assertEqual(wait_for_text(report, r"died with code (\d+)").group(1), "0")


@needs_door
@needs_remote
@needs_activate
@needs_installer
class InetdEntry(unittest.TestCase):
    def test_a_caller_registers_through_the_entry(self):
        entry = [line.split() for line in (installed(self) / INETD_ENTRY).read_text().splitlines()
                 if line.strip() and not line.startswith("#")]
        self.assertEqual(len(entry), 1)
        _, kind, protocol, wait, _, program, *argv = entry[0]
        self.assertEqual((kind, protocol, wait), ("stream", "tcp", "wait"))
        board, clock = registration_board(self)
        command = [fitted(word, board) for word in [program, *argv[1:]]]
        # Without --accept the listening socket itself is handed over, as inetd's "wait".
        port, _, door = socket_activate(self, ["--inetd"], command, clock_env(self), "/")
        register(self, board, clock, connect(self, port))
        self.assertEqual(wait_for_exit(door, "the door", 30), 0)


@needs_door
@needs_remote
@needs_installer
@unittest.skipUnless(shutil.which("xinetd") and os.geteuid() == 0,
                     "xinetd is missing, or this is not root (xinetd runs services as a user)")
class XinetdEntry(unittest.TestCase):
    def start_xinetd(self, board, entry):
        """xinetd in the foreground with the entry alone, on a free loopback port; the port
        and xinetd's log."""
        work = scratch(self, "regdoor-xinetd-")
        port = free_port()
        clock = " ".join(f"{name}={value}" for name, value in clock_env(self).items())
        entry = fitted(entry, board, port=port)
        entry = (entry.replace("= bbs", f"= {getpass.getuser()}", 1)
                 .replace("= bbs", f"= {grp.getgrgid(os.getgid()).gr_name}", 1)
                 .replace("    env         = ", f"    bind        = 127.0.0.1\n"
                                                f"    env         = {clock} "))
        config = work / "xinetd.conf"
        log = work / "log"
        config.write_text(f"defaults\n{{\n    log_type = FILE {log}\n"
                          f"    log_on_success = PID EXIT\n}}\n{entry}")
        process = subprocess.Popen(
            ["xinetd", "-dontfork", "-f", str(config), "-filelog", str(log),
             "-pidfile", str(work / "pid")], stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(stop, process)
        wait_for_text(log, "Started working: 1 available service")
        return port, log

    def test_a_caller_registers_and_a_second_one_is_told_the_node_is_busy_meanwhile(self):
        prefix = installed(self)
        entry = (prefix / XINETD_ENTRY).read_text()
        self.assertIn(f"server      = {prefix}/bin/regdoor-launch\n", entry)
        board, clock = registration_board(self)
        port, log = self.start_xinetd(board, entry)
        caller = connect(self, port)
        caller.wait_for("What is your REAL name?")
        second = connect(self, port)
        self.assertEqual(second.read_to_end(timeout=30), BUSY)  # one node, one call
        self.assertEqual(wait_for_text(log, r"EXIT: regdoor-node1 status=(\d+)").group(1), "75")
        register(self, board, clock, caller)
        wait_for_text(log, r"EXIT: regdoor-node1 status=0\b")  # the door's end


if __name__ == "__main__":
    unittest.main()
