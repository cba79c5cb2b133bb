"""What telnet clients send: the rows of the telnet line's and the sub-negotiation filter's
unit tests (doubled 255, CR NUL and CR LF, commands, option verbs, sub-negotiations well
and badly formed, a terminal type and a window size as clients send them), delivered in
turn whole, byte by byte and in pieces of up to 7 bytes (the first byte chooses the split)."""

IAC, SB, SE = b"\xff", b"\xff\xfa", b"\xff\xf0"
WILL, WONT, DO, DONT = b"\xff\xfb", b"\xff\xfc", b"\xff\xfd", b"\xff\xfe"

CLIENT = [
    b"a\xff\xffb",
    b"x\r\0y\r\ny\ny\r\r\n",
    b"a\xff\xf1\xff\xf3b",
    b"a" + SB + b"\x18\x00VT100" + SE + b"b",
    b"a" + DO + b"\x01" + WILL + b"\x00" + WILL + b"\x1f" + WONT + b"\x01" + DONT + b"\x03b",
    b"Ann Able\r\0\n",
    WILL + b"\xff" + WILL + b"\xfa" + b"a" + DO + b"\xfa" + b"b" + SE,
    SB + b"\x56" + SE + b"Ann\r",
    SB + b"\x18\xff\xff\xf0q\xff\xff" + SE + b"a",
    SB + b"\x1f\x00\x50\x00\x18" + SE + WILL + b"\x18a",
    SB + b"\x18junk" + WILL + b"\x01a",
    SB + b"\x18junk" + SB + b"\x56" + SE + b"z",
    b"a" + SB + b"\x56" + b"x" * 64,
    SB + b"\xff" + SE + b"z" + IAC,
]


def seeds():
    return [bytes([(0, 1, 7)[i % 3]]) + client for i, client in enumerate(CLIENT)]
