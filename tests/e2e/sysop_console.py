"""The sysop at the board's console during a call: a caller of a PCBoard session at the
console (connect speed "Local") on a board fixture, and the sysop's keys sent as real
terminal keys (tmux key names: F5, S-F3, M-p, Up, Home, PPage, Escape)."""

from regdoor_harness import START_TIME, DoorRun, bf, event_line, make_board, questions

QUESTION = "What is your REAL name?"
STATUS_TOP, STATUS_BOTTOM = 23, 24  # screen rows (from 0) of the status line
SESSION = {"ConnectSpeed": "Local", "LogonTime": START_TIME, "LogonMinute": 12 * 60}


def board_for(test, pcboard_sys=None, **options):
    """A board whose caller SAMPLE ONE answers one question; options as make_board's."""
    options.setdefault("settings", {"Questions": questions(QUESTION), "LogAnswers": "N"})
    return make_board(test, pcboard_sys={**SESSION, **(pcboard_sys or {})}, **options)


def start(test, board, env=None):
    """The door started and waiting at its question."""
    run = DoorRun(test, board, env=env).start()
    run.wait_for(QUESTION)
    run.wait_for("(Home)=Help")
    return run


def status_rows(screen):
    rows = screen.splitlines()
    rows += [""] * (25 - len(rows))
    return rows[STATUS_TOP], rows[STATUS_BOTTOM]


def wait_status(run, text, timeout=10):
    """The two status rows once either shows text."""
    screen = run.wait_until_shown(lambda screen: any(text in row for row in status_rows(screen)),
                                  f"{text!r} on the status line", timeout)
    return status_rows(screen)


def finish(test, run, answer="Ann"):
    """Answers the question and the sysop phrase; the door ends with exit code 0."""
    run.type(answer)
    run.answer("(Enter)=no?", "n")
    test.assertEqual(run.wait_exit(), 0)


__all__ = ["QUESTION", "bf", "board_for", "event_line", "finish", "start", "status_rows",
           "wait_status"]
