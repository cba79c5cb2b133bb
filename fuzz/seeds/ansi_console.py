"""What programs write to the console: the sequences of the console driver's unit tests
(positions, moves, clears, colours, save and restore, wrap and scroll) and the bundled
demo board's display files, plain and ANSI."""

from pathlib import Path

DEMO = Path(__file__).resolve().parents[2] / "demo" / "DOOR"
E = b"\x1b["


def seeds():
    table = [
        E + b"5;10Hx" + E + b"99;99H" + E + b"3;3H" + E + b"9A",
        E + b"2B" + E + b"5C" + E + b"D" + b"abc" + E + b"2J",
        b"abcd\x1b[1;2H" + E + b"K",
        E + b"31;44mr" + E + b"1;36mc" + E + b"5mb" + E + b"0mn" + E + b"7mv" + E + b"8m" + E + b"m",
        E + b"s" + E + b"9;9H" + E + b"ux" + E + b"?25lq" + E + b"=7h",
        b"ab\r\n\tx\b\bx\x01\x07",
        b"-" * 80 + b"w",
        b"top" + E + b"25;1Hlast\n" + E + b"25;80Hz",
        E + b"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18m" + E + b"99999999C",
    ]
    return table + [path.read_bytes() for path in sorted(DEMO.iterdir()) if not path.suffix]
