"""A telnet caller whose client sends option traffic the door never asked for: a
compression sub-negotiation with no negotiation before it, and offers and requests of
options the door never offered. The caller's typing arrives whole, every such option is
refused, and the registration goes on as usual."""

import unittest

from regdoor_harness import answers_blocks, needs_door, questions
from remote_harness import IAC, SB, SE, RemoteRun, needs_remote, read_answers, remote_board
from waiting import wait_until

WILL, WONT, DO, DONT = 251, 252, 253, 254
COMPRESS2 = 86
START_COMPRESSION = bytes([IAC, SB, COMPRESS2, IAC, SE])
# Terminal type, window size, compression, line mode and one no one has defined.
NEVER_OFFERED = (24, 31, COMPRESS2, 34, 200)
QUESTIONS = ("What is your REAL name?", "What city do you live in?")
ANSWERS = ("Ann Able", "Springfield")


def options_board(test):
    return remote_board(test, settings={"Questions": questions(*QUESTIONS), "LogAnswers": "N"})


def about(caller, option):
    """The door's negotiation commands about one option, in the order they came."""
    return [c for c in caller.commands if len(c) == 3 and c[1] in range(WILL, DONT + 1)
            and c[2] == option]


@needs_door
@needs_remote
class TelnetOptions(unittest.TestCase):
    def check_registered(self, run, board):
        run.caller.answer("(Enter)=no?", "")
        self.assertEqual(run.wait_exit(), 0)
        self.assertIn(read_answers(board), answers_blocks(
            "SAMPLE ONE", list(zip(QUESTIONS, ANSWERS)), run.clock.minutes()))

    def test_a_compression_start_loses_none_of_the_typing(self):
        board = options_board(self)
        run = RemoteRun(self, board, wiring="telnet")
        caller = run.caller
        caller.wait_for(QUESTIONS[0])
        caller.send(START_COMPRESSION + ANSWERS[0].encode() + b"\r")  # in the same read
        caller.wait_for(QUESTIONS[1])  # asked only once the first answer has come whole
        caller.send(START_COMPRESSION)
        caller.wait_read()  # the door reads it alone, before the answer
        caller.type_line(ANSWERS[1])
        self.check_registered(run, board)

    def test_options_never_offered_are_refused(self):
        board = options_board(self)
        run = RemoteRun(self, board, wiring="telnet")
        caller = run.caller
        caller.send(b"".join(bytes([IAC, WILL, option, IAC, DO, option])
                             for option in NEVER_OFFERED))
        refusals = {option: [bytes([IAC, DONT, option]), bytes([IAC, WONT, option])]
                    for option in NEVER_OFFERED}

        def all_refused():
            caller.read_some(0.05)
            return all(about(caller, o) == refused for o, refused in refusals.items())
        wait_until(all_refused, "every option refused", state=lambda: caller.commands,
                   give_up=caller.line_closed, every=0)
        for question, answer in zip(QUESTIONS, ANSWERS):
            caller.answer(question, answer)
        self.check_registered(run, board)
        # Each refused once and never agreed to, up to the end of the call.
        for option, refused in refusals.items():
            self.assertEqual(about(caller, option), refused, f"option {option}")


if __name__ == "__main__":
    unittest.main()
