"""TVNREGIS.DAT: a new file's record, one written by hand (amounts with their low bytes
set or an exponent of 0, leftovers after the texts, a tail past the record, a lower-case
log switch, conference strings of odd lengths), and files short of one record."""

from tools.board_fixture import build_reg_settings, SETTINGS_SIZE


def seeds():
    default = build_reg_settings()
    by_hand = build_reg_settings(
        FullLevel=20, UserLevel=70, SysopLevel=99, FileCredits=-3, FileDebits=12,
        DailyByteDebit=b"\x11\x22\x00\x00\x00\x00\x10\x95",
        TotalDownloadDebit=b"\x33\x44\x55\x66\x77\x88\x99\x00",
        TotalUploadCredit=1.5e6, LogAnswers="y", UserConf="xX", SysopConf="",
        Questions={0: "Name?", 29: "blank", 50: "Blank", 75: " Blank"},
        tail=bytes(range(100)) + b"\x1a",
        patches={5: b"leftover", 114 + 7: b"stale text"})
    overlong = build_reg_settings(patches={2: b"\xc8", 44: b"\x29", 114: b"\xff"})
    return [bytes(default), bytes(by_hand), bytes(overlong), bytes(default[:SETTINGS_SIZE - 1]),
            b"S" * 100, b""]
