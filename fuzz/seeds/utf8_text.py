"""UTF-8 as callers and terminals send it: the unit tests' typed text, box drawing, the
invalid forms they drop, and the PC glyphs of a board's display file. The first byte
chooses where the input is split in two reads."""

from tools.board_fixture import DEFAULT_QUESTIONS


def seeds():
    texts = [b"Caf\xc3\xa9 \xc2\xbd \xe2\x96\x88", "\u2554\u2550\u2557\u00df".encode(),
             b"\x80\xbf\xc0\xaf\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80\xf8",
             b"\xe2\x82\xac\xe2\x98\xba\x1b[1;33m\r\n", bytes(range(0x80, 0x100)),
             DEFAULT_QUESTIONS[0].encode("cp437")]
    return [bytes([len(t) // 2]) + t for t in texts]
