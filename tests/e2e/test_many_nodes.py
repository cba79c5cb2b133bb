"""Many nodes of one board running the door at the same moment on its shared files.

Every node has a system directory of its own (PCBOARD.SYS, PCBOARD.DAT) and its own caller
on a socket; they share USERS, the door directory with TVNREGIS.DAT and the answers file,
and, the board not being multi-node, one caller log. The callers type all their answers
ahead at once, so the doors reach their writes together. Afterwards the answers file holds
every call's block whole and once after what was there, the caller log every answer as a
whole line, USERS every caller's record upgraded and nothing else changed.

REG_NODES sets the number of nodes (16 by default), e.g. REG_NODES=64 for a longer run by
hand; the run's figures go to stderr in one line."""

import collections
import os
import select
import sys
import time
import unittest
from dataclasses import dataclass
from pathlib import Path

from regdoor_harness import (STARS, CRLF, START_DATE, START_TIME, answers_block, bf,
                             clock_after, event_line, log_line, needs_door, questions, upgraded)
from remote_harness import RemoteRun, needs_remote, remote_board
from waiting import wait_until

NODES = int(os.environ.get("REG_NODES", "16"))
QUESTIONS = ("What is your REAL name?", "What city do you live in?", "What is your occupation?")
# Already in the shared files before the calls; it must stay where it is.
EARLIER_BLOCK = answers_block("EARLIER CALLER", [(QUESTIONS[0], "Earlier Caller")],
                              date="02-28-25", clock="09:15")
EARLIER_LOG = log_line("02-28-25 (09:15)  EARLIER CALLER Off Normally") + log_line(STARS)


def caller_name(node):
    return f"CALLER {node:02d}"


def caller_answers(node):
    """Answers that say whose they are, long enough that a torn write would show."""
    return (f"Caller {node:02d} Realname-{'r' * 20}", f"Town {node:02d} of {'t' * 24}",
            f"Job of caller {node:02d}: {'j' * 22}")


def shared_dat(node):
    """PCBOARD.DAT of a node: the board's USERS and its one caller log (not multi-node)."""
    system = f"D:\\{bf.SYSTEM_FOLDER}"
    return {"UsersPath": f"{system}\\USERS", "CallerLogName": f"{system}\\CALLER",
            "NodeStatusPath": f"{system}\\NODES.DAT", "LogoffScreen": f"{system}\\LOGOFF",
            "MultiNode": False, "NodeNumberText": str(node)}


def node_sys(node):
    """PCBOARD.SYS of a node's caller: user record number node, a remote caller without
    graphics, logged on at the start."""
    return {"UserRecordNumber": node, "FirstName": "CALLER", "FullName": caller_name(node),
            "Graphics": "N", "ConnectSpeed": "38400", "PortSpeed": "38400",
            "LogonTime": START_TIME}


@dataclass
class Node:
    number: int
    dos_system_dir: str
    pcboard_sys: Path


def many_node_board(test, count):
    """One board with count nodes: node 1 in the board's own system directory, node n in
    NODEnn beside it. USERS holds a record for every caller and one more nobody calls."""
    users = [{"UserName": caller_name(n), "City": f"CITY {n:02d}", "SecurityLevel": 10,
              "TimesOn": n} for n in range(1, count + 1)]
    users.append({"UserName": "NOBODY CALLING", "SecurityLevel": 10})
    board = remote_board(test, pcboard_sys=node_sys(1), pcboard_dat=shared_dat(1), users=users,
                         settings={"Questions": questions(*QUESTIONS), "LogAnswers": "Y"})
    nodes = [Node(1, board.args[1], board.pcboard_sys)]
    for n in range(2, count + 1):
        folder = f"NODE{n:02d}"
        system_dir = board.root / folder
        system_dir.mkdir()
        (system_dir / "PCBOARD.SYS").write_bytes(bf.build_pcboard_sys(**node_sys(n)))
        (system_dir / "PCBOARD.DAT").write_bytes(bf.build_pcboard_dat(**shared_dat(n)))
        nodes.append(Node(n, f"{board.drive}:\\{folder}", system_dir / "PCBOARD.SYS"))
    return board, nodes


def serve_callers(runs, timeout):
    """Reads every caller's line until every door has ended; the exit codes. A caller who
    stopped reading would hold its door back."""
    def running():
        return [number for number, run in runs.items() if run.process.poll() is None]

    def all_ended():
        lines = {run.caller.sock: run.caller for run in runs.values() if not run.caller.closed}
        if lines:
            ready, _, _ = select.select(list(lines), [], [], 0.1)
            for sock in ready:
                lines[sock].read_some(0)
        return not running()
    wait_until(all_ended, "every node's door to end", timeout,
               state=lambda: f"nodes still running: {running()}")
    return {number: run.process.returncode for number, run in runs.items()}


def split_blocks(data):
    """The answers file cut before each line of asterisks."""
    pieces = data.split(STARS + CRLF)
    return [STARS + CRLF + piece for piece in pieces[1:]] if not pieces[0] else None


@needs_door
@needs_remote
class ManyNodes(unittest.TestCase):
    def test_every_call_lands_whole_in_the_shared_files(self):
        board, nodes = many_node_board(self, NODES)
        board.answers.write_bytes(EARLIER_BLOCK)
        board.caller_log.write_bytes(EARLIER_LOG)
        users_before = board.users.read_bytes()
        sys_before = {node.number: node.pcboard_sys.read_bytes() for node in nodes}

        began = time.monotonic()
        runs = {node.number: RemoteRun(self, board, args=[board.args[0], node.dos_system_dir])
                for node in nodes}
        for number, run in runs.items():
            run.caller.send("".join(a + "\r" for a in caller_answers(number)) + "\r")
        codes = serve_callers(runs, timeout=300 + 10 * NODES)
        wall = time.monotonic() - began

        for number, code in codes.items():
            self.assertEqual(code, 0, f"node {number}:\n{runs[number].console_text()}")
        for node in nodes:
            self.assertEqual(node.pcboard_sys.read_bytes(), sys_before[node.number],
                             f"PCBOARD.SYS of node {node.number}")
        blocks = self.check_answers(board.answers.read_bytes(), runs[1].clock.minutes())
        lines = self.check_caller_log(board.caller_log.read_bytes())
        records = [users_before[i:i + 400] for i in range(0, len(users_before), 400)]
        expected_users = b"".join(upgraded(record) for record in records[:NODES]) + records[NODES]
        for number in range(1, NODES + 2):
            self.assertEqual(bf.read_user(board.users, number),
                             bf.read_user(expected_users, number), f"USERS record {number}")
        self.assertEqual(board.users.read_bytes(), expected_users)
        print(f"many nodes: {NODES} nodes, {len(codes)} calls, {blocks} answers blocks and "
              f"{lines} caller-log lines checked, wall time {wall:.1f} s", file=sys.stderr)

    def check_answers(self, data, minutes):
        """The earlier block first, then every call's block once in any order, each written
        at one of the minutes; the number of blocks checked."""
        self.assertTrue(data.startswith(EARLIER_BLOCK), data[:400])
        # A block's From line has the clock of its writing: the faked clock runs on.
        whose = {answers_block(caller_name(n), list(zip(QUESTIONS, caller_answers(n))),
                               START_DATE, clock_after(m)): n
                 for n in range(1, NODES + 1) for m in minutes}
        pieces = split_blocks(data[len(EARLIER_BLOCK):])
        self.assertIsNotNone(pieces, data[len(EARLIER_BLOCK):][:400])
        for piece in pieces:
            self.assertIn(piece, whose, "not one caller's whole block")
        callers = collections.Counter(whose[piece] for piece in pieces)
        self.assertEqual(callers, collections.Counter(range(1, NODES + 1)))
        return len(pieces) + 1

    def check_caller_log(self, data):
        """The earlier lines first, then every answer of every call as an event line; each
        caller's lines in the order of the questions. The number of lines checked."""
        self.assertEqual(len(data) % 64, 0, "the caller log is not whole lines")
        lines = [data[i:i + 64] for i in range(0, len(data), 64)]
        earlier = [EARLIER_LOG[i:i + 64] for i in range(0, len(EARLIER_LOG), 64)]
        self.assertEqual(lines[:len(earlier)], earlier)
        expected = {n: [event_line(answer) for answer in caller_answers(n)]
                    for n in range(1, NODES + 1)}
        self.assertEqual(collections.Counter(lines[len(earlier):]),
                         collections.Counter(line for own in expected.values() for line in own))
        for n, own in expected.items():
            self.assertEqual([line for line in lines if line in own], own, caller_name(n))
        return len(lines)


if __name__ == "__main__":
    unittest.main()
