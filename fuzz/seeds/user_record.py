"""The caller's record number (2 bytes, little-endian), a session byte (bit 0: subscription
mode; bit 1: the caller registers; bits 2-7: the conference) and a USERS file: records 1 to
3 read, registered and written back; a run-out subscription in conference 45 and one in
conference 39; the caller's name in other letters and with a blank before it; another
caller's record, record 0, a record beyond the end, a file short of one record and one a
byte past its records. The target's caller is SAMPLE ONE."""

from tools.board_fixture import build_user_record, build_users_file

SUBSCRIPTION, REGISTERS = 1, 2


def session(*, conference=0, subscription=False, registers=False):
    return bytes([conference << 2 | (SUBSCRIPTION if subscription else 0)
                  | (REGISTERS if registers else 0)])


def seed(number, flags, records):
    return number.to_bytes(2, "little") + flags + build_users_file(records)


def seeds():
    plain = {}  # SAMPLE ONE's
    expired = {"SecurityLevel": 50, "ExpiredLevel": 10, "ExpirationDate": "891231",
               "LastConference": 45, "ConfRegFlags": [0, 1, 39]}
    odd = {"UserName": "Sample One", "ExpirationDate": "000000", "PageLength": 23,
           "DailyDownloadBytes": b"\x11\x22\x00\x00\x00\x00\x10\x95", "ExtraDownloadLimit": 65535}
    three = [{"UserName": "\xe9LISE"}, {"TimesOn": -1}, expired]
    return [
        seed(1, session(), [plain]),
        seed(2, session(registers=True), three),
        seed(3, session(conference=45, subscription=True), three),
        seed(3, session(conference=39, subscription=True, registers=True), three),
        seed(1, session(registers=True), [odd, build_user_record(patches={300: b"\xe3"})]),
        seed(1, session(), [{"UserName": " SAMPLE ONE"}]),
        seed(1, session(), three),
        seed(0, session(), [plain]),
        seed(2, session(), [plain]),
        seed(1, session(), [plain])[:-1],
        seed(1, session(), [plain]) + b"\0",
    ]
