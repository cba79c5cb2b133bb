"""The sysop's tools at the console: the DOS shell, answers fed from a file, the node
listing, a chat, and a chat request from another node."""

import shutil
import tempfile
import unittest
from pathlib import Path

from regdoor_harness import DoorRun, needs_door, timed_events
from sysop_console import QUESTION, board_for, finish, start, wait_status


def node(status, label, name="", city=""):
    """One 53-byte node-status record."""
    return (status.ljust(2) + label.ljust(2) + name.ljust(25) + city.ljust(24)).encode("cp437")


@needs_door
class SysopTools(unittest.TestCase):
    def test_f5_runs_comspec_else_the_hosts_shell_and_comes_back(self):
        shell = Path(tempfile.mkdtemp(prefix="regdoor-shell-")) / "sysops-shell"
        self.addCleanup(shutil.rmtree, shell.parent)
        shell.symlink_to("/bin/sh")
        # What the door's start leaves of each variable; the shell says its name in $0.
        for settings, runs in ((["COMSPEC=/bin/sh"], "/bin/sh"),
                               (["-u", "COMSPEC", f"SHELL={shell}"], str(shell)),
                               (["-u", "COMSPEC", "-u", "SHELL"], "/bin/sh")):
            with self.subTest(runs=runs, settings=settings):
                board = board_for(self)
                run = DoorRun(self, board, launcher=["env", *settings]).start()
                run.wait_for(QUESTION)
                run.wait_for("(Home)=Help")
                run.keys("F5")
                run.wait_for("Type EXIT to return to TVN Register Door")
                run.type("echo $0 > shell.out; exit")
                run.wait_for("Sysop back from DOS at ")
                wait_status(run, "(Home)=Help")
                self.assertEqual((board.door_dir / "shell.out").read_text(), runs + "\n")
                finish(self, run)
                self.assertIn(board.caller_log.read_bytes(), timed_events(
                    "Sysop exited to DOS", "Sysop back from DOS", run.clock.minutes()))

    def test_f5_with_a_comspec_that_names_no_program_returns_at_once(self):
        board = board_for(self)
        run = start(self, board, env={"COMSPEC": "/no/such/shell"})
        run.keys("F5")
        run.wait_for("Sysop back from DOS at ")
        finish(self, run)
        self.assertIn(board.caller_log.read_bytes(), timed_events(
            "Sysop exited to DOS", "Sysop back from DOS", run.clock.minutes()))

    def test_alt_i_feeds_the_answers_from_a_file(self):
        board = board_for(self)
        (board.door_dir / "KEYS.TXT").write_bytes(b"From A File\rn\r")
        run = start(self, board)
        run.keys("M-i")
        run.wait_for("Input from what file: (Enter)=none?")
        run.type("keys.txt")
        self.assertEqual(run.wait_exit(), 0)
        self.assertIn(b"A: From A File\r\n", board.answers.read_bytes())

    def test_alt_m_lists_the_nodes(self):
        board = board_for(self)
        (board.system_dir / "NODES.DAT").write_bytes(
            node("A", "1 ", "ANN ABLE", "SPRINGFIELD") + node("U", "  ", "HIDDEN") +
            node("W", "3 ", "BO BLUE") + b"partial")
        run = start(self, board)
        run.keys("M-m")
        screen = run.wait_for("Chatting with Node")
        self.assertIn(" 1     Available for Chat      ANN ABLE - SPRINGFIELD", screen)
        self.assertIn(" 3     Chatting with Node      BO BLUE", screen)
        self.assertNotIn("HIDDEN", screen)
        self.assertIn("----   ---------------------   -------------------------", screen)
        finish(self, run)

    def test_chat_ends_on_the_sysops_esc_and_is_logged(self):
        board = board_for(self)
        (board.door_dir / "VELCHAT").write_bytes(b"The sysop wants a word.\r\n")
        run = start(self, board)
        run.keys("F10")
        run.wait_for("The sysop wants a word.")
        wait_status(run, "7 (Home)=Help")
        run.type("hello there", enter=False)
        run.wait_for("hello there")
        run.keys("Escape")
        run.wait_for("Sysop CHAT ended at ")
        finish(self, run)
        self.assertIn("Press (ESC) to exit chat mode.", run.terminal_output())
        self.assertIn(board.caller_log.read_bytes(), timed_events(
            "Sysop CHAT active", "Sysop CHAT ended", run.clock.minutes()))

    def test_a_chat_request_from_another_node_is_announced_once(self):
        board = board_for(self, pcboard_dat={"MultiNode": True, "NodeNumberText": "2",
                                             "NodeCheckSeconds": 1})
        (board.door_dir / "VELREQ").write_bytes(b"Press F10 to answer.\r\n")
        (board.system_dir / "NODES.DAT").write_bytes(
            node("2", "1 ", "ANN ABLE") + node("A", "2 ", "SAMPLE ONE"))
        run = start(self, board)
        run.wait_for("Press F10 to answer.")
        run.type("Ann")
        run.clock.wait(1.5)  # past the poll interval before the next prompt
        run.answer("(Enter)=no?", "n")
        self.assertEqual(run.wait_exit(), 0)
        output = run.terminal_output()
        self.assertEqual(output.count("(ANN ABLE) on node (1) wants to CHAT with you!"), 1)


if __name__ == "__main__":
    unittest.main()
