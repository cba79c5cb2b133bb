"""PCBOARD.SYS: a caller on line (plain, ANSI, 7-bit, local), the logged-in test's cases
(a blank or a control character before the name, a record number of two blanks or "-1",
a name byte above 127), bytes PCBoard keeps in the unused fields, files shorter and
longer than 128 bytes, and the longer forms of PCBoard 14.5 and later."""

import datetime

from tools.board_fixture import build_pcboard_sys

NOW = datetime.datetime(2024, 5, 17, 11, 30)


def seeds():
    caller = build_pcboard_sys(now=NOW, patches={120: b"\xe3"})
    return [
        caller,
        build_pcboard_sys(now=NOW, Graphics="Y", ConnectSpeed="2400", PortSpeed="2400",
                          Language=".FR\x01", SysopNext="N", Conference=45, MinutesLeft=-5),
        build_pcboard_sys(now=NOW, Graphics="7", ConnectSpeed="Local", TimeLimit=-30000,
                          CreditMinutes=32767, LogonMinute=1439),
        build_pcboard_sys(now=NOW, FullName=" SAMPLE"),
        build_pcboard_sys(now=NOW, FullName="\x1fX"),
        build_pcboard_sys(now=NOW, UserRecordNumber=b"  "),
        build_pcboard_sys(now=NOW, UserRecordNumber=b"-1"),
        build_pcboard_sys(now=NOW, UserRecordNumber=b"1-", FullName="\xe9LISE"),
        caller[:110],
        caller + b"x" * 72,
        build_pcboard_sys(now=NOW, size=146, UseAnsi=1, ConferenceWord=7),
        build_pcboard_sys(now=NOW, size=212, ConferenceWord=300, HighConfJoined=[300],
                          patches={111: b"\xff"}, NodeWord=2),
    ]
