"""A telnet caller who sends random bytes, bare IAC sequences and 255s at every prompt: the
door neither crashes nor hangs, and its files stay whole."""

import random
import unittest

from regdoor_harness import STARS, needs_door, questions, upgraded
from remote_harness import BIOS_DRIVER, OWN_DRIVER, RemoteRun, needs_remote, remote_board

QUESTIONS = ("What is your REAL name?", "What city do you live in?", "Your age?")
# Bare IACs (before a byte that is no command), doubled and tripled 255s, commands, an option
# without its byte (the next random byte becomes it) and a whole sub-negotiation.
TELNET_NOISE = (b"\xffA", b"\xff\xff", b"\xff\xff\xffB", b"\xff\xf1", b"\xff\xfd\x01",
                b"\xff\xfb", b"\xff\xfa\x18\x00xterm\xff\xf0", b"\xff\xfe")
# A line end would answer early; Ctrl-K (which drops the keys behind it) and Ctrl-S (whose
# next byte only resumes output) have tests of their own.
PLAIN = [b for b in range(256) if b not in (10, 11, 13, 19, 255)]


def noise(rng):
    """Random bytes with telnet pieces among them, ending in a random piece so that the
    caller's Enter after it is a key."""
    pieces = [bytes(rng.choice(PLAIN) for _ in range(rng.randint(1, 40))) for _ in range(4)]
    return rng.choice(TELNET_NOISE).join(pieces)


@needs_door
@needs_remote
class NoisyCaller(unittest.TestCase):
    def test_noise_at_every_prompt(self):
        for driver in (OWN_DRIVER, BIOS_DRIVER):
            with self.subTest(driver=driver):
                rng = random.Random(driver)
                board = remote_board(self, driver=driver, graphics="Y",
                                     settings={"Questions": questions(*QUESTIONS),
                                               "LogAnswers": "N"})
                users_before = board.users.read_bytes()
                sys_before = board.pcboard_sys.read_bytes()
                run = RemoteRun(self, board, wiring="telnet")
                for question in QUESTIONS:
                    run.caller.wait_for(question)
                    run.caller.send(noise(rng))
                    run.caller.send(b"\r")
                run.caller.answer("(Enter)=no?", b"x" + noise(rng))  # no yes or no: asked again
                run.caller.answer("(Enter)=no?", "n")
                self.assertEqual(run.wait_exit(), 0)

                self.assertEqual(board.users.read_bytes(), upgraded(users_before))
                self.assertEqual(board.pcboard_sys.read_bytes(), sys_before)
                lines = board.answers.read_bytes().split(b"\r\n")
                self.assertEqual(lines[0], STARS)
                self.assertTrue(lines[1].startswith(b"From: SAMPLE ONE"))
                self.assertEqual(lines[2::2][:3], [b"Q: " + q.encode() for q in QUESTIONS])
                for answer in lines[3::2][:3]:
                    self.assertTrue(answer.startswith(b"A: "), answer)
                    self.assertFalse(set(answer) & {255, 0, 13, 10}, answer)
                self.assertEqual(lines[8:], [b""])


if __name__ == "__main__":
    unittest.main()
