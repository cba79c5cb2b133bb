"""Builds PCBoard board directories for tests of regdoor, byte for byte from the file layouts.

Every file is placed from its layout alone, never from the programs' own writers:

  build_pcboard_sys(**fields)        PCBOARD.SYS, 128 bytes, or with size= the longer file
                                     of PCBoard 14.5 and later (read_pcboard_sys reads it back)
  build_user_record(**fields)        one USERS record, 400 bytes (read_user_record)
  build_users_file(records)          USERS: records one after another (read_user, read_users)
  build_pcboard_dat(**settings)      PCBOARD.DAT, 150 text lines
  build_door_config(**lines)         the door configuration file, five text lines
  build_reg_settings(**fields)       TVNREGIS.DAT, 19570 bytes (read_reg_settings)
  encode_mbf_double / decode_mbf_double, encode_mbf_single / decode_mbf_single
  conf_flags(marks) / conferences(flags)
  make_board(directory, **options)   a whole board; returns a Board of paths

Fields and settings take the names of the layouts (UserName, SecurityLevel, UsersPath,
KeyboardTimeout, ...); an unknown name raises TypeError, a value that does not fit its
field raises ValueError. Texts are str (CP437) or bytes; fixed-width texts are padded
with blanks. Any binary field also takes bytes of exactly its size, placed as they stand,
and every binary builder takes patches={offset: bytes} applied last, for bad input;
build_pcboard_sys and build_user_record also take base= (an image to change). Without a
base, PCBOARD.SYS gets LogonMinute and LogonTime from now= (default: the clock).
PCBOARD.SYS of size=146 or more (146 + 2n) adds the board maker's extended part after the
128 bytes: UseAnsi, CountryCode, CodePage, YesCharacter, NoCharacter, LanguageNumber,
ExitedToDos, StopUploads, ConferenceWord (the conference as a 16-bit number), the two
high-conference bitmaps HighConfJoined and HighConfScanned (conferences 40 on, n bytes
each: none in the 146-byte form, 33 in the 212-byte one) and NodeWord, the last word.
PCBOARD.DAT takes lines={n: text}, comments={n: ["# ..."]} (lines put before line n),
line_count= (cut short), trailer=[...], line_end="crlf"|"lf"|"cr" and ctrl_z=True.

make_board(directory) lays out:

  DIR/PCB/   PCBOARD.SYS  PCBOARD.DAT  USERS            (the system directory)
  DIR/DOOR/  REGDOOR.CFG  TVNREGIS.DAT                  (where the door runs)

The board is drive D: of the PC (env PC_DRIVE_D=DIR), so the system directory is D:\\PCB
and PCBOARD.DAT names D:\\PCB\\USERS and D:\\PCB\\CALLER. Run the door in Board.door_dir
with Board.args as its command line and Board.env added to its environment. Options:
pcboard_sys, pcboard_dat, door_config, settings (dicts of fields), users (a list of
dicts); each may also be bytes (written as they stand) or False (file left out).
Board.caller_log and Board.answers are the host paths of the files the door writes;
Board.host_path(dos_name) maps any name on the board's drive.

Command line (prints the Board as JSON):

  python3 tools/board_fixture.py DIR [--json FILE|-] [--drive D]
      [--user FIELD=VALUE ...]... [--sys FIELD=VALUE ...] [--dat SETTING=VALUE ...]
      [--door NAME=VALUE ...] [--settings FIELD=VALUE ...]

Each --user adds one USERS record. --dat takes line numbers too (52=COM2) and
SysopMacros.N; --settings takes Questions.N. The JSON file holds the options of
make_board: {"users": [{"UserName": "ANN"}], "pcboard_dat": {"MultiNode": true}, ...};
options given on the command line go over it.
"""

import argparse
import datetime
import json
import math
import re
import struct
import sys
from dataclasses import dataclass, field
from functools import lru_cache
from pathlib import Path
from typing import NamedTuple


# ---------------------------------------------------------------- MBF numbers

def _encode_mbf(value, fraction_bits):
    """(exponent byte, sign and fraction word) of value, rounded to fraction_bits."""
    value = float(value)
    if not math.isfinite(value):
        raise ValueError(f"no MBF form for {value}")
    if value == 0:
        return 0, 0
    mantissa, power = math.frexp(abs(value))  # abs(value) = mantissa * 2**power, mantissa in [0.5, 1)
    exponent = power + 128                    # value = 1.f * 2**(exponent - 129)
    fraction = round((mantissa * 2 - 1) * (1 << fraction_bits))
    if fraction == 1 << fraction_bits:
        fraction = 0
        exponent += 1
    if exponent > 255:
        raise ValueError(f"{value} is too large for MBF")
    if exponent < 1:
        return 0, 0  # below the smallest MBF number
    sign = 1 if value < 0 else 0
    return exponent, (sign << fraction_bits) | fraction


def _decode_mbf(exponent, word, fraction_bits):
    if exponent == 0:
        return 0.0
    sign = -1.0 if word >> fraction_bits & 1 else 1.0
    fraction = word & ((1 << fraction_bits) - 1)
    return sign * math.ldexp(1 + fraction / (1 << fraction_bits), exponent - 129)


def encode_mbf_double(value):
    """8-byte MbfDouble with a 39-bit fraction: bytes 0 and 1 zero, bytes 2-6 sign and
    fraction, byte 7 exponent (rounded to nearest, ties to even)."""
    exponent, word = _encode_mbf(value, 39)
    return bytes(2) + word.to_bytes(5, "little") + bytes([exponent])


def decode_mbf_double(data):
    """Value of an MbfDouble as the door reads it: bytes 0 and 1 ignored."""
    data = _exact(data, 8, "MbfDouble")
    return _decode_mbf(data[7], int.from_bytes(data[2:7], "little"), 39)


def encode_mbf_single(value):
    """4-byte MBF single: bytes 0-2 sign and 23-bit fraction, byte 3 exponent."""
    exponent, word = _encode_mbf(value, 23)
    return word.to_bytes(3, "little") + bytes([exponent])


def decode_mbf_single(data):
    data = _exact(data, 4, "MBF single")
    return _decode_mbf(data[3], int.from_bytes(data[0:3], "little"), 23)


def _exact(data, size, what):
    data = bytes(data)
    if len(data) != size:
        raise ValueError(f"{what} needs {size} bytes, got {len(data)}")
    return data


# ---------------------------------------------------------------- conference flags

def conf_flags(marks):
    """5-byte ConfFlags from a conference string (position p marks conference p - 1 with
    'X' or 'x') or from an iterable of conference numbers 0 to 39."""
    if isinstance(marks, (bytes, bytearray)):
        return _exact(marks, 5, "ConfFlags")
    if isinstance(marks, str):
        if len(marks) > 40:
            raise ValueError("a conference string has at most 40 positions")
        marks = [p for p, c in enumerate(marks) if c in "Xx"]
    flags = bytearray(5)
    for n in marks:
        if not 0 <= n < 40:
            raise ValueError(f"conference {n} is not 0 to 39")
        flags[n // 8] |= 1 << n % 8
    return bytes(flags)


def conferences(flags):
    """Sorted conference numbers marked in 5 ConfFlags bytes."""
    flags = _exact(flags, 5, "ConfFlags")
    return [n for n in range(40) if flags[n // 8] >> n % 8 & 1]


HIGH_CONFERENCE = 40  # the first conference of a high-conference bitmap


def _high_conf_flags(numbers, size):
    """A high-conference bitmap of size bytes: conference n is bit (n - 40) mod 8 of byte
    (n - 40) div 8."""
    flags = bytearray(size)
    for n in numbers:
        if not HIGH_CONFERENCE <= n < HIGH_CONFERENCE + 8 * size:
            raise ValueError(f"conference {n} is not {HIGH_CONFERENCE} to "
                             f"{HIGH_CONFERENCE + 8 * size - 1}")
        flags[(n - HIGH_CONFERENCE) // 8] |= 1 << (n - HIGH_CONFERENCE) % 8
    return bytes(flags)


def _high_conferences(flags):
    return [HIGH_CONFERENCE + bit for bit in range(8 * len(flags))
            if flags[bit // 8] >> bit % 8 & 1]


# ---------------------------------------------------------------- fixed-layout records

class Field(NamedTuple):
    offset: int
    size: int
    kind: str  # text, switch, u8, i16, u16, mbf, conf, highconf, lstring


_INTEGERS = {"u8": "<B", "i16": "<h", "u16": "<H"}


def _text_bytes(value):
    if isinstance(value, str):
        return value.encode("cp437")
    if isinstance(value, (bytes, bytearray)):
        return bytes(value)
    raise TypeError(f"a text is str or bytes, not {type(value).__name__}")


def _encode_field(name, layout, value):
    try:
        if layout.kind in ("text", "switch"):
            if layout.kind == "switch" and isinstance(value, bool):
                value = "-1" if value else " 0"
            text = _text_bytes(value)
            if len(text) > layout.size:
                raise ValueError(f"longer than {layout.size} characters")
            return text.ljust(layout.size, b" ")
        if layout.kind == "lstring":
            text = _text_bytes(value)
            if len(text) > layout.size - 1:
                raise ValueError(f"longer than {layout.size - 1} characters")
            return (bytes([len(text)]) + text).ljust(layout.size, b"\0")
        if isinstance(value, (bytes, bytearray)):
            return _exact(value, layout.size, "raw field")
        if layout.kind == "mbf":
            return encode_mbf_double(value)
        if layout.kind == "conf":
            return conf_flags(value)
        if layout.kind == "highconf":
            return _high_conf_flags(value, layout.size)
        if not isinstance(value, int):
            raise TypeError(f"{name} takes a whole number, not {type(value).__name__}")
        return struct.pack(_INTEGERS[layout.kind], value)
    except (ValueError, struct.error) as error:
        raise ValueError(f"{name}: {value!r}: {error}") from None


def _decode_field(layout, raw):
    if layout.kind in ("text", "switch"):
        return raw.decode("cp437")
    if layout.kind == "lstring":
        if raw[0] > layout.size - 1:
            raise ValueError(f"length byte {raw[0]} beyond capacity {layout.size - 1}")
        return raw[1:1 + raw[0]].decode("cp437")
    if layout.kind == "mbf":
        return decode_mbf_double(raw)
    if layout.kind == "conf":
        return bytes(raw)
    if layout.kind == "highconf":
        return _high_conferences(raw)
    return struct.unpack(_INTEGERS[layout.kind], raw)[0]


class Layout:
    """A byte image of fixed size with named fields at fixed offsets."""

    def __init__(self, name, size, fill, fields, defaults):
        self.name, self.size, self.fill = name, size, fill
        self.fields = fields
        self.defaults = defaults

    def build(self, base=None, **values):
        """The image: base (or the fill byte and every field's default) with values placed."""
        unknown = set(values) - set(self.fields)
        if unknown:
            raise TypeError(f"{self.name} has no field {', '.join(sorted(unknown))}")
        if base is None:
            image = bytearray([self.fill]) * self.size
            values = {**self.defaults, **values}
        else:
            image = bytearray(_exact(base, self.size, self.name))
        for name, value in values.items():
            layout = self.fields[name]
            image[layout.offset:layout.offset + layout.size] = _encode_field(name, layout, value)
        return image

    def read(self, data):
        """Every field of the image as a value: texts untrimmed, amounts as floats."""
        data = bytes(data)
        if len(data) < self.size:
            raise ValueError(f"{self.name} needs {self.size} bytes, got {len(data)}")
        return {name: _decode_field(layout, data[layout.offset:layout.offset + layout.size])
                for name, layout in self.fields.items()}

    def raw(self, data, name):
        """The bytes of one field."""
        layout = self.fields[name]
        return bytes(data[layout.offset:layout.offset + layout.size])


def _apply_patches(image, patches):
    for offset, chunk in (patches or {}).items():
        offset = int(offset)
        if offset < 0 or offset + len(chunk) > len(image):
            raise ValueError(f"patch at {offset} lies outside the {len(image)} bytes")
        image[offset:offset + len(chunk)] = chunk
    return bytes(image)


def _read_source(data):
    """Bytes of data, or of the file it names."""
    if isinstance(data, (str, Path)):
        return Path(data).read_bytes()
    return bytes(data)


# ---------------------------------------------------------------- PCBOARD.SYS

PCBOARD_SYS = Layout("PCBOARD.SYS", 128, 0x20, {
    "Display": Field(0, 2, "switch"),
    "Printer": Field(2, 2, "switch"),
    "PageBell": Field(4, 2, "switch"),
    "CallerAlarm": Field(6, 2, "switch"),
    "SysopNext": Field(8, 1, "text"),
    "ErrorCorrected": Field(9, 2, "switch"),
    "Graphics": Field(11, 1, "text"),
    "PortSpeed": Field(13, 5, "text"),
    "ConnectSpeed": Field(18, 5, "text"),
    "UserRecordNumber": Field(23, 2, "u16"),
    "FirstName": Field(25, 15, "text"),
    "LogonMinute": Field(52, 2, "i16"),
    "Adjustment1": Field(54, 2, "i16"),
    "LogonTime": Field(56, 5, "text"),
    "TimeLimit": Field(61, 2, "i16"),
    "DownloadLimit": Field(63, 2, "i16"),
    "Conference": Field(65, 1, "u8"),
    "Adjustment2": Field(76, 2, "i16"),
    "CreditMinutes": Field(78, 2, "i16"),
    "Language": Field(80, 4, "text"),
    "FullName": Field(84, 25, "text"),
    "MinutesLeft": Field(109, 2, "i16"),
}, {
    "Display": True, "Printer": False, "PageBell": False, "CallerAlarm": False,
    "SysopNext": " ", "ErrorCorrected": False, "Graphics": "N",
    "PortSpeed": "19200", "ConnectSpeed": "9600", "UserRecordNumber": 1,
    "FirstName": "SAMPLE", "LogonMinute": 0, "Adjustment1": 0, "LogonTime": "00:00",
    "TimeLimit": 60, "DownloadLimit": 1024, "Conference": 0, "Adjustment2": 0,
    "CreditMinutes": 0, "Language": "", "FullName": "SAMPLE ONE", "MinutesLeft": 60,
})


def _logon_defaults(fields, now):
    """LogonMinute and LogonTime agree: one is worked out from the other, or both from now."""
    minute, text = fields.get("LogonMinute"), fields.get("LogonTime")
    if minute is None and text is None:
        now = now or datetime.datetime.now()
        minute = now.hour * 60 + now.minute
    if text is None and isinstance(minute, int):
        text = f"{minute // 60 % 24:02d}:{minute % 60:02d}"
    if minute is None and isinstance(text, str) and re.fullmatch(r"\d\d:\d\d", text):
        minute = int(text[:2]) * 60 + int(text[3:])
    defaults = {"LogonMinute": minute, "LogonTime": text}
    return {name: value for name, value in defaults.items() if value is not None}


# PCBoard 14.5 and later write an extended part after the 128 bytes (the board maker's
# layout). Its high-conference bitmaps are as wide as the board's conferences need, and the
# node number is always the file's last word.
EXTENDED_SYS_SIZE = 146  # the 128 bytes and the extended part, without bitmaps


@lru_cache(maxsize=None)
def pcboard_sys_layout(size=PCBOARD_SYS.size):
    """The layout of a PCBOARD.SYS of size bytes: 128, or 146 + 2n with bitmaps of n bytes."""
    if size == PCBOARD_SYS.size:
        return PCBOARD_SYS
    bitmap, odd = divmod(size - EXTENDED_SYS_SIZE, 2)
    if bitmap < 0 or odd:
        raise ValueError(f"PCBOARD.SYS is 128 bytes, or 146 and an even number more, not {size}")
    return Layout(f"PCBOARD.SYS of {size} bytes", size, PCBOARD_SYS.fill, {
        **PCBOARD_SYS.fields,
        "UseAnsi": Field(128, 1, "u8"),
        "CountryCode": Field(129, 2, "u16"),
        "CodePage": Field(131, 2, "u16"),
        "YesCharacter": Field(133, 1, "text"),
        "NoCharacter": Field(134, 1, "text"),
        "LanguageNumber": Field(135, 1, "u8"),
        "ExitedToDos": Field(139, 1, "u8"),
        "StopUploads": Field(141, 1, "u8"),
        "ConferenceWord": Field(142, 2, "u16"),
        "HighConfJoined": Field(144, bitmap, "highconf"),
        "HighConfScanned": Field(144 + bitmap, bitmap, "highconf"),
        "NodeWord": Field(size - 2, 2, "u16"),
    }, {
        **PCBOARD_SYS.defaults,
        "UseAnsi": 0, "CountryCode": 1, "CodePage": 437, "YesCharacter": "Y",
        "NoCharacter": "N", "LanguageNumber": 0, "ExitedToDos": 0, "StopUploads": 0,
        "ConferenceWord": 0, "HighConfJoined": [], "HighConfScanned": [], "NodeWord": 1,
    })


def build_pcboard_sys(base=None, patches=None, now=None, size=None, **fields):
    """PCBOARD.SYS image of size bytes (default: the base's, else 128). Without base the
    unused bytes are blanks and the logon minute and time default to now (or to each
    other)."""
    if size is None:
        size = PCBOARD_SYS.size if base is None else len(base)
    if base is None:
        fields = {**_logon_defaults(fields, now), **fields}
    return _apply_patches(pcboard_sys_layout(size).build(base, **fields), patches)


def read_pcboard_sys(data):
    """The fields of the file's form; of the first 128 bytes when its size is of no form."""
    data = _read_source(data)
    try:
        layout = pcboard_sys_layout(len(data))
    except ValueError:
        layout = PCBOARD_SYS
    return layout.read(data)


# ---------------------------------------------------------------- USERS

USER_RECORD = Layout("USERS record", 400, 0, {
    "UserName": Field(0, 25, "text"),
    "City": Field(25, 24, "text"),
    "Password": Field(49, 12, "text"),
    "DataPhone": Field(61, 13, "text"),
    "HomePhone": Field(74, 13, "text"),
    "LastDateOn": Field(87, 6, "text"),
    "LastTimeOn": Field(93, 5, "text"),
    "SecurityLevel": Field(107, 1, "u8"),
    "TimesOn": Field(108, 2, "i16"),
    "PageLength": Field(110, 1, "u8"),
    "UploadCount": Field(111, 2, "i16"),
    "DownloadCount": Field(113, 2, "i16"),
    "DailyDownloadBytes": Field(115, 8, "mbf"),
    "UserComment": Field(123, 30, "text"),
    "SysopComment": Field(153, 30, "text"),
    "ElapsedToday": Field(183, 2, "i16"),
    "ExpirationDate": Field(185, 6, "text"),
    "ExpiredLevel": Field(191, 1, "u8"),
    "LastConference": Field(192, 1, "u8"),
    "ConfRegFlags": Field(193, 5, "conf"),
    "TotalDownloadBytes": Field(208, 8, "mbf"),
    "TotalUploadBytes": Field(216, 8, "mbf"),
    "ConfByte": Field(393, 1, "u8"),
    "ScratchNumber": Field(394, 1, "u8"),
    "ExtraDownloadLimit": Field(396, 2, "u16"),
}, {
    "UserName": "SAMPLE ONE", "City": "SAMPLE CITY, ST", "Password": "SECRET",
    "DataPhone": "", "HomePhone": "", "LastDateOn": "", "LastTimeOn": "",
    "SecurityLevel": 10, "TimesOn": 1, "PageLength": 0, "UploadCount": 0,
    "DownloadCount": 0, "DailyDownloadBytes": 0, "UserComment": "", "SysopComment": "",
    "ElapsedToday": 0, "ExpirationDate": "000000", "ExpiredLevel": 0,
    "LastConference": 0, "ConfRegFlags": [0], "TotalDownloadBytes": 0,
    "TotalUploadBytes": 0, "ConfByte": 0, "ScratchNumber": 0, "ExtraDownloadLimit": 0,
})


def build_user_record(base=None, patches=None, **fields):
    """One 400-byte USERS record; bytes outside the fields are zero unless base gives them."""
    return _apply_patches(USER_RECORD.build(base, **fields), patches)


def read_user_record(data):
    return USER_RECORD.read(data)


def build_users_file(records):
    """USERS file: each record a dict of fields or a 400-byte image; record n starts at
    (n - 1) * 400."""
    images = []
    for record in records:
        if isinstance(record, (bytes, bytearray)):
            images.append(_exact(record, USER_RECORD.size, "USERS record"))
        else:
            images.append(build_user_record(**record))
    return b"".join(images)


def read_user(data, number):
    """Fields of record number (from 1) of a USERS file or its bytes."""
    data = _read_source(data)
    start = (number - 1) * USER_RECORD.size
    if number < 1 or start + USER_RECORD.size > len(data):
        raise ValueError(f"USERS holds no record {number}")
    return USER_RECORD.read(data[start:start + USER_RECORD.size])


def read_users(data):
    data = _read_source(data)
    if len(data) % USER_RECORD.size:
        raise ValueError(f"USERS of {len(data)} bytes is not whole records")
    return [read_user(data, n + 1) for n in range(len(data) // USER_RECORD.size)]


# ---------------------------------------------------------------- TVNREGIS.DAT

SETTINGS_SIZE = 19570
QUESTIONS_OFFSET = 114
QUESTION_COUNT = 76
QUESTION_SIZE = 256

REG_SETTINGS = Layout("TVNREGIS.DAT", SETTINGS_SIZE, 0, {
    "FullLevel": Field(0, 1, "u8"),
    "UserLevel": Field(1, 1, "u8"),
    "UserConf": Field(2, 41, "lstring"),
    "SysopLevel": Field(43, 1, "u8"),
    "SysopConf": Field(44, 41, "lstring"),
    "LogAnswers": Field(85, 1, "text"),
    "FileCredits": Field(86, 2, "i16"),
    "FileDebits": Field(88, 2, "i16"),
    "DailyByteDebit": Field(90, 8, "mbf"),
    "TotalDownloadDebit": Field(98, 8, "mbf"),
    "TotalUploadCredit": Field(106, 8, "mbf"),
}, {
    "FullLevel": 15, "UserLevel": 80, "UserConf": "XX".ljust(39),
    "SysopLevel": 95, "SysopConf": "XXX".ljust(39), "LogAnswers": "Y",
    "FileCredits": 0, "FileDebits": 0, "DailyByteDebit": 0, "TotalDownloadDebit": 0,
    "TotalUploadCredit": 0,
})

DEFAULT_QUESTIONS = (
    "What is your REAL name?",
    "What is your true age?",
    "What is your home phone number?",
    "What is your work number or data number?",
    "What is your occupation?",
    "What is your street address (preferably no POBs)?",
    "What city do you live in?",
    "What state do you live in?",
    "What is your Zip Code? (+4 OK)",
    "What type of computer are you using?",
    "What type of Modem are you using?",
    "What is your modems highest speed?",
    "What terminal package are you using?",
    "Why did you select that software package?",
    "What are your primary computer interests?",
    "Are you new to using Bulletin Boards?",
    "Do you use a computer at work?",
    "Do you use a local area network at home or in the office?",
    "If you use a LAN what brand is it?",
    "Do you use Data Base applications?",
    "If you use Data Base apps, what software do you use?",
    "Do you use Spreadsheet applications?",
    "If you use Spreadsheet apps, what software do you use?",
    "Do you write programs?",
    "If you write programs, which compilers are you using?",
    "If you write programs, is it for your own use or for the office?",
    "What word processor do you use, if any?",
    "What type of grapics are you using (None, Mono, CGA, EGA, VGA if IBM)?",
    "Where did you hear about Tolvane?",
) + ("Blank",) * 21 + (
    "Are you currently the operator of a Computer Bulletin Board?",
    "What is your boards name?",
    "What is your boards number(s)?",
    "What baud rates does your board Support?",
    "What hours does your board run?",
    "What type(s) of computer(s) does your board support?",
    "What software package does your board use?",
    "What is your boards primary objective(s) (games, messages, files, other)?",
    "What features/enhancements do you have, if any?",
    "If you are using a high speed modem (9600+) what brand is it?",
    "What is your maximum storage capacity in Megabytes?",
    "Are you a Door Programmer?",
) + ("Blank",) * 14

_QUESTION = Field(0, QUESTION_SIZE, "lstring")


def _questions(questions):
    """76 question texts: the defaults, a dict of index: text over them, or a full list."""
    if questions is None:
        return list(DEFAULT_QUESTIONS)
    if isinstance(questions, dict):
        texts = list(DEFAULT_QUESTIONS)
        for index, text in questions.items():
            index = int(index)
            if not 0 <= index < QUESTION_COUNT:
                raise ValueError(f"question {index} is not 0 to {QUESTION_COUNT - 1}")
            texts[index] = text
        return texts
    texts = list(questions)
    if len(texts) != QUESTION_COUNT:
        raise ValueError(f"a list of questions holds all {QUESTION_COUNT}, not {len(texts)}")
    return texts


def build_reg_settings(Questions=None, tail=b"", patches=None, **fields):
    """TVNREGIS.DAT: the defaults of a new file with fields over them, then tail bytes; bytes
    after each text are zero."""
    image = REG_SETTINGS.build(None, **fields)
    for index, text in enumerate(_questions(Questions)):
        offset = QUESTIONS_OFFSET + index * QUESTION_SIZE
        image[offset:offset + QUESTION_SIZE] = _encode_field(f"Questions[{index}]", _QUESTION, text)
    return _apply_patches(image + bytes(tail), patches)


def read_reg_settings(data):
    """Fields of TVNREGIS.DAT, Questions as a list of 76 texts and the bytes past the record
    as tail."""
    data = _read_source(data)
    values = REG_SETTINGS.read(data)
    values["Questions"] = [
        _decode_field(_QUESTION, data[offset:offset + QUESTION_SIZE])
        for offset in range(QUESTIONS_OFFSET, SETTINGS_SIZE, QUESTION_SIZE)]
    values["tail"] = data[SETTINGS_SIZE:]
    return values


# ---------------------------------------------------------------- text files

LINE_ENDS = {"crlf": "\r\n", "lf": "\n", "cr": "\r"}


def _line_end(line_end):
    line_end = LINE_ENDS.get(line_end, line_end)
    if line_end not in LINE_ENDS.values():
        raise ValueError(f"line end {line_end!r} is not CR LF, LF or CR")
    return line_end.encode()


def _text_file(lines, line_end):
    end = _line_end(line_end)
    return b"".join(_text_bytes(line) + end for line in lines)


# ---------------------------------------------------------------- PCBOARD.DAT

# Which line holds which setting; lines without a name are read and not used, or skipped.
_DAT_TABLE = """
1 version   2 text SysopName   3 skip   4 flag   5 flag LocalGraphics   6-24 skip
25-28 text   29 text UsersPath   30 text CallerLogName   31-40 text
41 text NodeStatusPath   42 text   43-45 skip   46 text   47 text LogoffScreen   48 skip
49 text   50-51 skip   52 skip PortNumber   53 number   54 flag   55 text
56 text OffHookCommand   57 flag IgnoreCts   58 flag   59 skip   60 flag
61 flag OffHookAfterCall   62-64 skip   65 flag   66-67 text   68 skip   69 flag
70 skip   71 flag NoInputFilter   72 flag   73 skip   74-77 flag   78 flag ExitAfterCall
79-80 skip   81 flag SubscriptionMode   82 flag   83 skip   84 flag   85 skip
86-87 flag   88 skip   89 number KeyboardTimeout   90 flag MultiNode
91 text NodeNumberText   92 number   93 number NodeCheckSeconds   94 text BoardName
95 skip   96 text ArchiveExt   97-106 text SysopMacros   107 text   108 skip
109 number   110 text NormalBackground   111 text NormalForeground
112 flag EventActive   113 text EventTime   114 number EventLeadMinutes   115 flag
116 flag NoTimeCut   117 skip   118 flag   119 number PrinterPort   120 number
121-148 skip   149 number   150 skip
"""

DAT_LINE_COUNT = 150
DEFAULT_VERSION_LINE = "PCBOARD.DAT version 14.5"  # characters 21-22 are the version: 14


def _dat_table():
    kinds, lines_of = {}, {}
    for entry in re.finditer(r"(\d+)(?:-(\d+))? (\w+)(?: ([A-Z]\w*))?", _DAT_TABLE):
        first, last, kind, name = entry.groups()
        numbers = list(range(int(first), int(last or first) + 1))
        for number in numbers:
            kinds[number] = kind
        if name:
            lines_of[name] = numbers
    assert sorted(kinds) == list(range(1, DAT_LINE_COUNT + 1))
    return kinds, lines_of


DAT_KINDS, DAT_SETTING_LINES = _dat_table()

DAT_DEFAULTS = {
    "SysopName": "SYSOP", "LocalGraphics": False, "UsersPath": "C:\\PCB\\USERS",
    "CallerLogName": "C:\\PCB\\CALLER", "NodeStatusPath": "C:\\PCB\\NODES.DAT",
    "LogoffScreen": "C:\\PCB\\LOGOFF", "PortNumber": 0, "OffHookCommand": "ATH1",
    "IgnoreCts": False, "OffHookAfterCall": False, "NoInputFilter": False,
    "ExitAfterCall": False, "SubscriptionMode": False, "KeyboardTimeout": 5,
    "MultiNode": False, "NodeNumberText": "1", "NodeCheckSeconds": 10,
    "BoardName": "SAMPLE BOARD", "ArchiveExt": ".ZIP", "SysopMacros": [""] * 10,
    "NormalBackground": "40", "NormalForeground": "37", "EventActive": False,
    "EventTime": "04:00", "EventLeadMinutes": 5, "NoTimeCut": False, "PrinterPort": 0,
}

_DAT_KIND_DEFAULTS = {"text": "", "skip": "", "flag": " 0", "number": "0"}


def _dat_value(name, kind, value):
    """One line's text: flags True as -1 and False as blank 0, numbers in decimal, texts as
    they stand."""
    if isinstance(value, (str, bytes, bytearray)):
        return value
    if kind == "flag" and isinstance(value, bool):
        return "-1" if value else " 0"
    if kind == "number" and isinstance(value, int) and not isinstance(value, bool):
        return str(value)
    raise TypeError(f"{name} (a {kind} line) cannot be {value!r}")


def _port_line(value):
    """Line 52 from a port number (0 = COM1, -1 = NONE) or a text as it stands."""
    if isinstance(value, int) and not isinstance(value, bool):
        return "NONE" if value < 0 else f"COM{value + 1}"
    return _dat_value("PortNumber", "text", value)


def dat_lines(version_line=DEFAULT_VERSION_LINE, lines=None, **settings):
    """The 150 logical lines of PCBOARD.DAT as {line number: text}."""
    unknown = set(settings) - set(DAT_SETTING_LINES)
    if unknown:
        raise TypeError(f"PCBOARD.DAT has no setting {', '.join(sorted(unknown))}")
    values = {n: _DAT_KIND_DEFAULTS.get(kind) for n, kind in DAT_KINDS.items()}
    values[1] = version_line
    for name, value in {**DAT_DEFAULTS, **settings}.items():
        numbers = DAT_SETTING_LINES[name]
        if name == "SysopMacros":
            macros = list(value)
            if len(macros) > len(numbers):
                raise ValueError(f"at most {len(numbers)} sysop macros")
            macros += [""] * (len(numbers) - len(macros))
            for number, macro in zip(numbers, macros):
                values[number] = _dat_value(name, "text", macro)
        elif name == "PortNumber":
            values[numbers[0]] = _port_line(value)
        else:
            values[numbers[0]] = _dat_value(name, DAT_KINDS[numbers[0]], value)
    for number, text in (lines or {}).items():
        number = int(number)
        if number not in values:
            raise ValueError(f"PCBOARD.DAT line {number} is not 1 to {DAT_LINE_COUNT}")
        values[number] = _dat_value(f"line {number}", "text", text)
    return values


def build_pcboard_dat(version_line=DEFAULT_VERSION_LINE, lines=None, comments=None,
                      line_count=DAT_LINE_COUNT, trailer=(), line_end="\r\n", ctrl_z=False,
                      **settings):
    """PCBOARD.DAT from named settings over the defaults.

    lines={n: text} sets any line as it stands; comments={n: ["# ..."]} puts "#" lines
    just before line n; line_count cuts the file after that many lines; trailer adds lines
    after the last; line_end is CR LF, LF or CR ("crlf", "lf", "cr"); ctrl_z ends the file
    with a Ctrl-Z."""
    if not 0 <= line_count <= DAT_LINE_COUNT:
        raise ValueError(f"line_count {line_count} is not 0 to {DAT_LINE_COUNT}")
    values = dat_lines(version_line, lines, **settings)
    comments = {int(n): list(texts) for n, texts in (comments or {}).items()}
    for number, texts in comments.items():
        if not 1 <= number <= line_count:
            raise ValueError(f"comment before line {number}, beyond the {line_count} lines")
        if not all(_text_bytes(text).startswith(b"#") for text in texts):
            raise ValueError(f"comment lines before line {number} must begin with #")
    physical = []
    for number in range(1, line_count + 1):
        physical += comments.get(number, [])
        physical.append(values[number])
    physical += list(trailer)
    return _text_file(physical, line_end) + (b"\x1a" if ctrl_z else b"")


# ---------------------------------------------------------------- door configuration

def build_door_config(SerialDriverLine="BIOS", AnswersFilePath="ANSWERS.TXT",
                      PreQuestionsFile="", PostQuestionsFile="", NotEligibleFile="",
                      line_count=5, line_end="\r\n"):
    """The door configuration file: serial-driver line (first character I or H: the door's
    own driver; P: the resident driver shows the screen), answers file, display files
    before the questions, after them and for a caller who is not eligible. line_count
    keeps only the first lines."""
    lines = [SerialDriverLine, AnswersFilePath, PreQuestionsFile, PostQuestionsFile,
             NotEligibleFile]
    if not 0 <= line_count <= len(lines):
        raise ValueError(f"line_count {line_count} is not 0 to {len(lines)}")
    return _text_file(lines[:line_count], line_end)


# ---------------------------------------------------------------- whole board

SYSTEM_FOLDER = "PCB"
DOOR_FOLDER = "DOOR"
DOOR_CONFIG_NAME = "REGDOOR.CFG"
SETTINGS_NAME = "TVNREGIS.DAT"


@dataclass
class Board:
    root: Path
    drive: str
    system_dir: Path
    door_dir: Path
    pcboard_sys: Path
    pcboard_dat: Path
    users: Path
    door_config: Path
    settings: Path
    answers: Path | None = None
    caller_log: Path | None = None
    args: list = field(default_factory=list)
    env: dict = field(default_factory=dict)

    def host_path(self, dos_name):
        """Host path of a DOS name on the board's drive; a name without a drive or
        backslash counts from the door directory. None for other drives."""
        dos_name = str(dos_name)
        if re.match(r"[A-Za-z]:", dos_name):
            if dos_name[0].upper() != self.drive:
                return None
            parts = dos_name[2:].replace("\\", "/").strip("/")
            return self.root.joinpath(*parts.split("/")) if parts else self.root
        if dos_name.startswith(("\\", "/")):
            return None  # depends on the current drive
        return self.door_dir.joinpath(*dos_name.replace("\\", "/").split("/"))

    def as_dict(self):
        return {name: (str(value) if isinstance(value, Path) else value)
                for name, value in self.__dict__.items()}


def _content(option, build):
    """Bytes of a board file: option as it stands when bytes or False, else built from it."""
    if option is False or isinstance(option, (bytes, bytearray)):
        return option
    return build(option)


def _caller_log_name(values):
    """The caller log as the door names it: the node number follows on a multi-node board."""
    multi_node = _text_bytes(values[DAT_SETTING_LINES["MultiNode"][0]])[:1] in (b"-", b"Y")
    name = values[DAT_SETTING_LINES["CallerLogName"][0]]
    node = values[DAT_SETTING_LINES["NodeNumberText"][0]]
    return _text_bytes(name).decode("cp437") + (_text_bytes(node).decode("cp437") if multi_node else "")


def make_board(directory, pcboard_sys=None, pcboard_dat=None, users=None, door_config=None,
               settings=None, drive="D"):
    """Lays out a board in directory (see the module's description) and returns its Board.

    Each option is a dict of fields over the defaults (users: a list of records, one
    default record when None), bytes to write as they stand, or False to leave the file
    out. PCBOARD.DAT and the door configuration point into the board unless told
    otherwise."""
    drive = drive.upper()
    if not re.fullmatch(r"[A-Z]", drive):
        raise ValueError(f"drive {drive!r} is not a letter")
    root = Path(directory).resolve()
    system_dir, door_dir = root / SYSTEM_FOLDER, root / DOOR_FOLDER
    system_dir.mkdir(parents=True, exist_ok=True)
    door_dir.mkdir(parents=True, exist_ok=True)
    dos_system = f"{drive}:\\{SYSTEM_FOLDER}"
    board = Board(root=root, drive=drive, system_dir=system_dir, door_dir=door_dir,
                  pcboard_sys=system_dir / "PCBOARD.SYS",
                  pcboard_dat=system_dir / "PCBOARD.DAT", users=system_dir / "USERS",
                  door_config=door_dir / DOOR_CONFIG_NAME, settings=door_dir / SETTINGS_NAME,
                  args=[DOOR_CONFIG_NAME, dos_system], env={f"PC_DRIVE_{drive}": str(root)})

    if isinstance(pcboard_dat, dict) or pcboard_dat is None:
        pcboard_dat = {"UsersPath": f"{dos_system}\\USERS",
                       "CallerLogName": f"{dos_system}\\CALLER",
                       "NodeStatusPath": f"{dos_system}\\NODES.DAT",
                       "LogoffScreen": f"{dos_system}\\LOGOFF", **(pcboard_dat or {})}
        options = {"version_line", "lines"}
        values = dat_lines(**{k: v for k, v in pcboard_dat.items()
                              if k in options or k in DAT_SETTING_LINES})
        board.caller_log = board.host_path(_caller_log_name(values))
    if isinstance(door_config, dict) or door_config is None:
        door_config = {"AnswersFilePath": f"{drive}:\\{DOOR_FOLDER}\\ANSWERS.TXT",
                       **(door_config or {})}
        board.answers = board.host_path(door_config["AnswersFilePath"])
    files = (
        (board.pcboard_sys, _content(pcboard_sys, lambda o: build_pcboard_sys(**(o or {})))),
        (board.pcboard_dat, _content(pcboard_dat, lambda o: build_pcboard_dat(**o))),
        (board.users, _content(users, lambda o: build_users_file([{}] if o is None else o))),
        (board.door_config, _content(door_config, lambda o: build_door_config(**o))),
        (board.settings, _content(settings, lambda o: build_reg_settings(**(o or {})))),
    )
    for path, content in files:
        if content is not False:
            path.write_bytes(content)
    return board


# ---------------------------------------------------------------- command line

def _assignments(groups):
    """NAME=VALUE words of every occurrence of an option, in order."""
    pairs = {}
    for word in [word for group in groups or [] for word in group]:
        name, equals, value = word.partition("=")
        if not equals:
            raise ValueError(f"{word!r} is not NAME=VALUE")
        pairs[name] = value
    return pairs


def _split_index(name, prefix, count, first):
    """N of PREFIX.N as a list index, or None when name is not of that form."""
    head, dot, index = name.partition(".")
    if head != prefix or not dot:
        return None
    if not index.isdigit() or not first <= int(index) < first + count:
        raise ValueError(f"{name}: {prefix} are numbered {first} to {first + count - 1}")
    return int(index) - first


def _cli_value(layout, text):
    """A field value typed on the command line."""
    if layout.kind in _INTEGERS:
        return int(text, 0)
    if layout.kind == "mbf":
        return float(text)
    return text


def _record_fields(layout, pairs):
    """Typed fields of a record from command-line texts; Questions.N for the settings."""
    fields = {}
    for name, text in pairs.items():
        index = _split_index(name, "Questions", QUESTION_COUNT, 0)
        if index is not None and layout is REG_SETTINGS:
            fields.setdefault("Questions", {})[index] = text
        elif name in layout.fields:
            fields[name] = _cli_value(layout.fields[name], text)
        else:
            raise ValueError(f"{layout.name} has no field {name}")
    return fields


def _dat_settings(pairs):
    """PCBOARD.DAT options from command-line texts: line numbers, SysopMacros.N (1 to 10)."""
    settings = {}
    for name, text in pairs.items():
        macro = _split_index(name, "SysopMacros", 10, 1)
        if name.isdigit():
            settings.setdefault("lines", {})[int(name)] = text
        elif macro is not None:
            settings.setdefault("SysopMacros", [""] * 10)[macro] = text
        elif name == "line_count":
            settings[name] = int(text)
        else:
            settings[name] = text
    return settings


def _door_lines(pairs):
    return {name: int(text) if name == "line_count" else text for name, text in pairs.items()}


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Lays out a PCBoard board directory for tests of regdoor.")
    parser.add_argument("directory")
    parser.add_argument("--json", metavar="FILE", help="options of make_board as JSON ('-': stdin)")
    parser.add_argument("--drive", help="DOS drive letter of the board (default D)")
    for option in ("user", "sys", "dat", "door", "settings"):
        parser.add_argument(f"--{option}", action="append", nargs="*", metavar="NAME=VALUE")
    options = parser.parse_args(argv)
    try:
        description = {}
        if options.json:
            text = sys.stdin.read() if options.json == "-" else Path(options.json).read_text()
            description = json.loads(text)
        if options.drive:
            description["drive"] = options.drive
        if options.user is not None:
            description["users"] = [_record_fields(USER_RECORD, _assignments([group]))
                                    for group in options.user]
        for key, groups, convert in (
                ("pcboard_sys", options.sys, lambda p: _record_fields(PCBOARD_SYS, p)),
                ("pcboard_dat", options.dat, _dat_settings),
                ("door_config", options.door, _door_lines),
                ("settings", options.settings, lambda p: _record_fields(REG_SETTINGS, p))):
            if groups is not None:
                description[key] = {**(description.get(key) or {}),
                                    **convert(_assignments(groups))}
        board = make_board(options.directory, **description)
    except (TypeError, ValueError, OSError) as error:
        print(f"board_fixture: {error}", file=sys.stderr)
        return 2
    json.dump(board.as_dict(), sys.stdout, indent=2)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
