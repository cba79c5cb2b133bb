"""The sysop's function keys at the console during a call: switches and their status-line
letters, time given and taken, a sysop macro, printer echo, capture and the log-off."""

import unittest

from regdoor_harness import DoorRun, clock_after, needs_door
from sysop_console import bf, board_for, event_line, finish, start, wait_status


@needs_door
class SysopKeys(unittest.TestCase):
    def test_toggles_show_on_the_status_line_and_reach_pcboard_sys(self):
        board = board_for(self, pcboard_sys={"Graphics": "Y"})
        sys_before = board.pcboard_sys.read_bytes()
        run = start(self, board)
        run.keys("F3")
        wait_status(run, "(P)")
        run.keys("F4", "F7")
        wait_status(run, "(PBA)")
        run.keys("F4")
        wait_status(run, "(PA)")
        # The logon time, the sysop-next letter and the time of day.
        run.keys("M-n")
        top = wait_status(run, "12:00N")[0]
        now = "|".join(clock_after(m) for m in run.clock.minutes())
        self.assertRegex(top, f"TVN Register Door 12:00N({now})")
        run.keys("M-x")
        wait_status(run, "12:00X")
        run.keys("Home")
        self.assertEqual(wait_status(run, "F3=Print")[1].rstrip(),
                         "  F3=Print   F4=Page   F5=Shell   F7=Alarm   F8=Logoff   "
                         "F9=Display  F10=Chat")
        run.keys("PPage")
        wait_status(run, " Areas:")
        run.keys("NPage")
        wait_status(run, "P/W: ************")
        run.keys("F1")  # no action: the normal layout again
        wait_status(run, "(Home)=Help")
        # Alt-P: printing on, and the caller loses ANSI for good, even once it is off.
        run.keys("M-p")
        wait_status(run, "(PA)P")
        run.keys("M-p")
        wait_status(run, "(PA) ")
        run.keys("Up", "Up", "Down")
        finish(self, run)
        self.assertIn(board.pcboard_sys.read_bytes(), [bf.build_pcboard_sys(
            base=sys_before, Printer=True, CallerAlarm=True, SysopNext="X", Graphics="N",
            CreditMinutes=5, MinutesLeft=65 - m) for m in run.clock.minutes()])

    def test_ctrl_c_at_the_console_does_not_stop_the_door(self):
        board = board_for(self)
        run = start(self, board)
        run.keys("C-c")
        finish(self, run)
        self.assertIn(b"A: Ann\r\n", board.answers.read_bytes())

    def test_display_off_blanks_the_local_screen(self):
        run = start(self, board_for(self))
        run.keys("F9")
        run.wait_until_shown(lambda screen: screen.strip() == "", "a blank screen", timeout=10)
        run.keys("F9")
        wait_status(run, "(Home)=Help")
        finish(self, run)

    def test_shift_f3_types_the_third_sysop_macro(self):
        board = board_for(self, pcboard_dat={"SysopMacros": ["one", "two", "Macro Answer"]})
        run = start(self, board)
        run.keys("S-F3")
        run.answer("(Enter)=no?", "n")
        self.assertEqual(run.wait_exit(), 0)
        self.assertIn(b"A: Macro Answer\r\n", board.answers.read_bytes())

    def test_alt_f_captures_what_the_caller_sees(self):
        board = board_for(self)
        run = start(self, board)
        run.keys("M-f")
        wait_status(run, "()F")
        run.type("Ann")
        run.wait_for("(Enter)=no?")
        run.keys("M-f")
        wait_status(run, "() ")
        finish(self, run, answer="")
        captured = (board.door_dir / "DEBUG.OUT").read_bytes()
        self.assertIn(b"Ann\r\n", captured)
        self.assertNotIn(b"Thanks for using", captured)

    def test_f8_during_a_display_file_logs_off_with_veldump(self):
        board = board_for(self, door_config={"PreQuestionsFile": "LONG"},
                          users=[{"PageLength": 11}])
        (board.door_dir / "LONG").write_bytes(
            b"".join(b"line %d\r\n" % n for n in range(1, 40)))
        (board.door_dir / "VELDUMP").write_bytes(b"Bye now.\r\n")
        run = DoorRun(self, board).start()
        run.wait_for("More:")
        run.keys("F8")
        self.assertEqual(run.wait_exit(), 0)
        output = run.terminal_output()
        # The terminal is drawn in batches: the rest of the prompt's batch (blanks and cursor
        # moves) may come between the prompt and the text that follows it on the line.
        self.assertRegex(output, r"More: \(Enter\) or \(Y\)es, \(N\)o, \(NS\)non-stop\?"
                                 r"(?:\s|\x1b\[[0-9;]*[A-Za-z])*Bye now\.")
        self.assertNotIn("line 39", output)
        log = board.caller_log.read_bytes()
        self.assertTrue(log.startswith(event_line("Automatic Disconnect Completed!")), log)


if __name__ == "__main__":
    unittest.main()
