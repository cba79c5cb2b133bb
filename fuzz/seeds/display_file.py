"""Display files shown to callers: the bundled demo board's files (plain and ANSI, with
macro codes) and the cases of the display files' and macro codes' unit tests (every macro
code on one line, values holding codes and growing past a line, long lines cut into pieces, a Ctrl-Z, the closing
form's semicolons, a clear-screen line, pages answered at the More prompt with N, NS,
Enter and other keys, a file longer than the read buffer), each with the call's values: PCBOARD.SYS and the caller's USERS
record from the board fixture, remote or local, with and without ANSI."""

import datetime
import struct
from pathlib import Path

from tools.board_fixture import (build_pcboard_sys, build_user_record, encode_mbf_double,
                                 encode_mbf_single)

DEMO = Path(__file__).resolve().parents[2] / "demo" / "DOOR"
NOON = datetime.datetime(2024, 5, 17, 12, 0)  # the clock the target's PC stands at

CLOSING, NO_PAUSE, RUN_MODE_K, SIXTEEN_TIMES = 1, 2, 4, 8

ALL_CODES = (b"$3$ $4$ $5W$ $6W$ $7L$ $8S$ $C$ $B$ $N$ $R$ $@$ $FIRST$ $SCRATCH$ $MAIL$ "
             b"$SYSOP$ $NAME$ $CONF$ $TIME$ $NODE$ @BOARDNAME@ @BYTELIMIT@ @BYTESLEFT@ @CITY@ "
             b"@DATAPHONE@ @DAYBYTES@ @DLBYTES@ @DLFILES@ @EXPDATE@ @FIRST@ @HOMEPHONE@ "
             b"@INCONF@ @LASTDATEON@ @LASTTIMEON@ @NUMCALLS@ @NUMTIMESON@ @SECURITY@ @SYSDATE@ "
             b"@SYSTIME@ @TIMELEFT@ @TIMELIMIT@ @TIMEUSED@ @UPBYTES@ @UPFILES@ @USER@")


def shown(file, switches=0, ansi=False, local=False, page=23, keys=b"", texts=None,
          sys_fields=None):
    sys_image = build_pcboard_sys(now=NOON, Graphics="Y" if ansi else "N",
                                  ConnectSpeed="Local" if local else "9600",
                                  FirstName="JOHN", FullName="JOHN DOE", **(sys_fields or {}))
    user = build_user_record(UserName="JOHN DOE", City="Springfield, XY", PageLength=page,
                             ExpirationDate="891231", LastDateOn="240516", LastTimeOn="18:30",
                             TimesOn=42, UploadCount=-2, ConfByte=200,
                             TotalUploadBytes=encode_mbf_double(123456.6))
    slots = struct.pack("<HHi", 7, 65535, -100000) + encode_mbf_single(1.5)
    texts = texts or [b"slot three", b"slot four", b"Test Board", b"THE SYSOP", b"3"]
    return bytes([switches]) + sys_image + user + slots + b"".join(
        t + b"\0" for t in texts + [keys]) + file


def numbered(count):
    return b"".join(b"L%02d\r\n" % n for n in range(1, count + 1))


def seeds():
    demo = [shown(path.read_bytes(), ansi=path.name.endswith("G"))
            for path in sorted(DEMO.iterdir()) if not path.suffix]
    return demo[:2] + [
        shown(ALL_CODES + b"\r\n" + ALL_CODES[:120] + b"\r\n", ansi=True),
        shown(b"Hi $NAME$\n\r" + b"." * 125 + b"$NAME$\r\x1b[H\r\n$3$ $3$ $3$\r\x1aafter", local=True,
              texts=[b"$4$$4$", b"@USER@" * 10, b"", b"", b""]),
        shown(b"x" * 300 + b"\r\nlast", switches=RUN_MODE_K),
        shown(b";Bye $NAME$\r\n;\r\n", switches=CLOSING),
        shown(b"\x1b[2J\r\n\x1b[1;36mTitle\x1b[0m\r\n\x1b[u", ansi=True),
        shown(numbered(40), keys=b"n\r"),
        shown(numbered(60), keys=b"ns\r", sys_fields={"TimeLimit": 3}),
        shown(numbered(50), keys=b"\rf\rx\rn\r", ansi=True),
        shown(numbered(30), switches=NO_PAUSE | RUN_MODE_K, page=10),
        shown(numbered(160), switches=NO_PAUSE | RUN_MODE_K | SIXTEEN_TIMES),
    ]
