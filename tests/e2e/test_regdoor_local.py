"""A local login at the console (last word LOCAL): user record 1, typed answers."""

import unittest

from regdoor_harness import (bf, DoorRun, answers_blocks, event_line, make_board,
                             needs_door, questions, upgraded)

QUESTIONS = ("What is your REAL name?", "What city do you live in?")


@needs_door
class LocalLogin(unittest.TestCase):
    def test_typed_answers_upgrade_record_one(self):
        users = [{"UserName": "SAMPLE ONE", "SecurityLevel": 10, "UploadCount": 7,
                  "ConfRegFlags": [5]}, {"UserName": "OTHER CALLER"}]
        board = make_board(self, users=users, settings={"Questions": questions(*QUESTIONS)})
        users_before = board.users.read_bytes()
        sys_before = board.pcboard_sys.read_bytes()
        run = DoorRun(self, board, args=board.args + ["LOCAL"]).start()

        title = run.wait_for("Sysop Definable Questions / Registrations Online")
        self.assertIn("The TVN Online Registration Door 1.8\u00df", title)
        screen = run.wait_for(QUESTIONS[0])
        self.assertIn("Checking your user level", screen)
        # The status line comes back on the two bottom rows while the door waits for a key.
        status = run.wait_for("(Local) SYSOP").splitlines()
        self.assertIn("(Local) SYSOP", status[23])
        run.type("Ann $NAME$ Able")
        run.answer(QUESTIONS[1], "Springfield")
        run.answer("(Enter)=no?", "")
        run.wait_for("Your answers have been recorded for the SYSOP,")
        self.assertEqual(run.wait_exit(), 0)
        self.assertIn("Returning to system .... Please wait", run.terminal_output())

        record_one = upgraded(users_before[:400])
        self.assertEqual(board.users.read_bytes(), record_one + users_before[400:])
        self.assertEqual(board.pcboard_sys.read_bytes(), sys_before)
        self.assertIn(board.answers.read_bytes(), answers_blocks(
            "SAMPLE ONE", [(QUESTIONS[0], "Ann $NAME$ Able"), (QUESTIONS[1], "Springfield")],
            run.clock.minutes()))
        # The log copy has its macros expanded: the caller of a local login is SYSOP.
        self.assertEqual(board.caller_log.read_bytes(),
                         event_line("Ann SYSOP Able") + event_line("Springfield"))

    def test_sysop_phrase_yes_asks_sysop_questions_and_grants_sysop_level(self):
        sysop_questions = ("What is your boards name?", "What hours does your board run?")
        settings = {"Questions": questions(QUESTIONS[0], sysop_questions=sysop_questions),
                    "LogAnswers": "N", "SysopLevel": 95, "SysopConf": "XXX",
                    "FileCredits": 3, "TotalUploadCredit": 1048576.0}
        board = make_board(self, settings=settings)
        users_before = board.users.read_bytes()
        run = DoorRun(self, board, args=board.args + ["LOCAL"]).start()

        run.answer(QUESTIONS[0], "Bo")
        run.answer("(Enter)=no?", "yes")
        run.answer(sysop_questions[0], "The Quiet Board")
        run.answer(sysop_questions[1], "all night; every night")
        self.assertEqual(run.wait_exit(), 0)

        self.assertEqual(board.users.read_bytes(), upgraded(
            users_before, level=95, conf="XXX", UploadCount=3, TotalUploadBytes=1048576.0))
        self.assertIn(board.answers.read_bytes(), answers_blocks("SAMPLE ONE", [
            (QUESTIONS[0], "Bo"), (sysop_questions[0], "The Quiet Board"),
            (sysop_questions[1], "all night; every night")], run.clock.minutes()))
        self.assertFalse(board.caller_log.exists())

    def test_several_answers_on_one_line_and_a_repeated_phrase(self):
        # The sysop phrase takes the first word of "y;n,x"; a question keeps its line whole.
        board = make_board(self, settings={"Questions": questions(
            QUESTIONS[0], sysop_questions=("What is your boards name?",)), "LogAnswers": "N"})
        run = DoorRun(self, board, args=board.args + ["LOCAL"]).start()
        run.answer(QUESTIONS[0], "a b;c,d")
        run.answer("(Enter)=no?", "maybe")
        run.wait_for("(Enter)=no?")
        run.type("y;n,x")
        run.answer("What is your boards name?", "")
        self.assertEqual(run.wait_exit(), 0)
        self.assertIn(board.answers.read_bytes(), answers_blocks("SAMPLE ONE", [
            (QUESTIONS[0], "a b;c,d"), ("What is your boards name?", "")], run.clock.minutes()))
        self.assertEqual(bf.read_user(board.users, 1)["SecurityLevel"], 95)


if __name__ == "__main__":
    unittest.main()
