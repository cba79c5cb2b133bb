"""What a sysop's terminal sends: the key sequences of the key decoder's unit tests (xterm
and tmux function and cursor keys with their modifiers, Alt as an ESC prefix, a lone Esc),
a cursor-position report, broken and endless sequences."""


def seeds():
    keys = [
        b"aZ\r\x7f\b\t\x01",
        b"\xc3\xa9",
        b"\x1b",
        b"\x1b\x1b",
        b"\x1bOP\x1b[11~\x1bOR\x1b[15~\x1b[19~\x1b[21~\x1b[24~",
        b"\x1b[1;2P\x1b[1;2R\x1b[21;2~\x1b[1;5P\x1b[1;3P",
        b"\x1bn\x1bX\x1b1\x1b!",
        b"\x1b[A\x1bOA\x1b[1;5C\x1b[1;3D\x1b[1~\x1b[H\x1b[F\x1b[5~\x1b[6~\x1b[2~\x1b[3~\x1b[Z",
        b"\x1b[12;40Rq",
        b"\x1b[200~x\x1b[99~",
        b"\x1b[1\ry",
        b"\x1b[",
        b"\x1b[" + b"1" * 40,
    ]
    return keys
