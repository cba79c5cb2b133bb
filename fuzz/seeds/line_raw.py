"""What callers type at the door's questions: the cases of line input's unit tests (a full
line, Tab, Esc, Backspace and DEL, control characters, the input filter, the non-stop
suffix, Ctrl-K), the flow-control and end-of-call bytes a driver treats apart (Ctrl-S, 255,
227), a paste longer than a line may be, and the fixture caller's own answers (name,
city, password). Each starts with its switches (bit 0: the door's own driver, bit 1: pipes
as stdio, else a socket), the line's limit and the split (0 whole, 1 byte by byte, N pieces
of up to N bytes)."""

from tools.board_fixture import build_user_record, read_user_record


def typed(own_driver, limit, split, keys, pipes=False):
    return bytes([(1 if own_driver else 0) | (2 if pipes else 0), limit, split]) + keys


def seeds():
    caller = read_user_record(build_user_record())
    answers = b"".join(caller[name].strip().encode("cp437") + b"\r"
                       for name in ("UserName", "City", "Password"))
    paste = b" ".join(str(n).encode() for n in range(200)) + b"\r"
    return [
        typed(False, 20, 0, b"bob\r"),
        typed(True, 3, 1, b"abcd\r", pipes=True),
        typed(False, 10, 7, b"\tabcde\t\r"),
        typed(True, 10, 0, b"abcde\x1bx\rab\b\x7f\bc\ra\x01\x1fb\r"),
        typed(False, 10, 3, b"\x82\xc8\xe3\xff\r", pipes=True),
        typed(True, 255, 5, b"list ns\rlist;ns\ry\r"),
        typed(True, 20, 1, b"a\x0bb\r"),
        typed(True, 20, 2, b"x\x13y\xffz\xe3w\x11\r"),
        typed(True, 255, 0, paste, pipes=True),
        typed(False, 30, 9, answers),
    ]
