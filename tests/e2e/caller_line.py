"""A call with both ends: the sysop at the door's console under tmux (a DoorRun) and the
caller on a socket on COM1 (a Caller), so that a test can press the sysop's keys and read
what the caller receives.

tmux starts the door from its own server, which passes no descriptors on. So the door's
command goes through a launcher that connects to a Unix socket the test listens on, puts
the connection on descriptor 3 (PC_COM1=fd:3) and runs the command it was given."""

import shutil
import socket
import sys
import tempfile
from pathlib import Path

from regdoor_harness import DoorRun
from remote_harness import Caller, serve_until_exit

LINE_FD = 3
CONNECT_TIMEOUT = 30

CONNECT = f"""import os, socket, sys
line = socket.socket(socket.AF_UNIX)
line.connect(os.environ.pop("CALLER_LINE_SOCKET"))
fd = line.detach()
if fd == {LINE_FD}:
    os.set_inheritable(fd, True)
else:
    os.dup2(fd, {LINE_FD})
    os.close(fd)
os.execvp(sys.argv[1], sys.argv[1:])
"""


class ConsoleCall:
    """run: the door at the console (keys, screen, wait_exit); caller: the far end.
    launcher: a command that the door's command line is then handed to."""

    def __init__(self, test, board, wiring="fd", env=None, launcher=()):
        work = Path(tempfile.mkdtemp(prefix="regdoor-line-"))
        test.addCleanup(shutil.rmtree, work, ignore_errors=True)
        connect = work / "connect-line"
        connect.write_text(f"#!{sys.executable}\n{CONNECT}")
        connect.chmod(0o755)
        address = str(work / "line")
        listener = socket.socket(socket.AF_UNIX)
        listener.bind(address)
        listener.listen(1)
        listener.settimeout(CONNECT_TIMEOUT)
        self.run = DoorRun(test, board, env={
            "PC_COM1": f"{wiring}:{LINE_FD}", "CALLER_LINE_SOCKET": address, **(env or {})},
            launcher=[connect, *launcher]).start()
        try:
            line, _ = listener.accept()
        finally:
            listener.close()
        self.caller = Caller(line, telnet=wiring == "telnet")
        test.addCleanup(self.caller.hang_up)

    def wait_exit(self, timeout=60):
        """The door's exit code. The caller reads on meanwhile, as a caller who stops
        reading holds the door's output back, and then reads up to the hang-up."""
        code = serve_until_exit(self.caller, lambda: self.run.exit_text() or None, timeout)
        self.caller.read_to_end(timeout)
        return int(code)
