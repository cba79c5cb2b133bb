"""The board fixture builder against bytes placed by hand at the layouts' offsets."""

import datetime
import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE_DIR = Path(os.environ.get("REG_SOURCE_DIR") or Path(__file__).resolve().parents[2])
sys.path.insert(0, str(SOURCE_DIR))

from tools import board_fixture as bf  # noqa: E402


def put(image, offset, data):
    image[offset:offset + len(data)] = data


class MbfNumbers(unittest.TestCase):
    # value, MbfDouble bytes, MBF single bytes
    KNOWN = [
        (1500000, "00 00 00 00 00 1b 37 95", "00 1b 37 95"),
        (-1500000, "00 00 00 00 00 1b b7 95", "00 1b b7 95"),
        (0, "00 00 00 00 00 00 00 00", "00 00 00 00"),
        (1.0, "00 00 00 00 00 00 00 81", "00 00 00 81"),
        (-1.0, "00 00 00 00 00 00 80 81", "00 00 80 81"),
        (0.5, "00 00 00 00 00 00 00 80", "00 00 00 80"),
        (10, "00 00 00 00 00 00 20 84", "00 00 20 84"),
    ]

    def test_known_values_both_ways(self):
        for value, double, single in self.KNOWN:
            with self.subTest(value=value):
                self.assertEqual(bf.encode_mbf_double(value), bytes.fromhex(double))
                self.assertEqual(bf.encode_mbf_single(value), bytes.fromhex(single))
                self.assertEqual(bf.decode_mbf_double(bytes.fromhex(double)), value)
                self.assertEqual(bf.decode_mbf_single(bytes.fromhex(single)), value)

    def test_reading_ignores_low_double_bytes_and_exponent_zero_is_zero(self):
        self.assertEqual(bf.decode_mbf_double(bytes.fromhex("ff ff 00 00 00 1b 37 95")), 1500000)
        self.assertEqual(bf.decode_mbf_double(bytes.fromhex("12 34 56 78 9a bc de 00")), 0)
        self.assertEqual(bf.decode_mbf_single(bytes.fromhex("12 34 56 00")), 0)

    def test_fraction_is_rounded_to_39_bits_with_carry_into_exponent(self):
        self.assertEqual(bf.encode_mbf_double(1 + 2 ** -39), bytes.fromhex("00 00 01 00 00 00 00 81"))
        self.assertEqual(bf.encode_mbf_double(2 - 2 ** -45), bytes.fromhex("00 00 00 00 00 00 00 82"))

    def test_values_beyond_the_form_are_refused(self):
        for value in (2.0 ** 127, float("inf"), float("nan")):
            with self.subTest(value=value), self.assertRaises(ValueError):
                bf.encode_mbf_double(value)


class ConferenceFlags(unittest.TestCase):
    def test_string_and_numbers_give_the_bitmap(self):
        self.assertEqual(bf.conf_flags("xX"), bytes([0b11, 0, 0, 0, 0]))
        self.assertEqual(bf.conf_flags("X" + " " * 38 + "x"), bytes([1, 0, 0, 0, 0x80]))
        self.assertEqual(bf.conf_flags([5, 9, 39]), bytes([0x20, 0x02, 0, 0, 0x80]))
        self.assertEqual(bf.conferences(bytes([0x20, 0x02, 0, 0, 0x80])), [5, 9, 39])

    def test_conference_beyond_39_is_refused(self):
        with self.assertRaises(ValueError):
            bf.conf_flags([40])


class PcboardSys(unittest.TestCase):
    def test_fields_land_at_their_offsets_over_blanks(self):
        image = bf.build_pcboard_sys(
            Display=True, Printer=False, PageBell=" 0", CallerAlarm=True, SysopNext="X",
            ErrorCorrected=True, Graphics="Y", PortSpeed="38400", ConnectSpeed="2400",
            UserRecordNumber=0x0203, FirstName="SAMPLE", LogonMinute=845, Adjustment1=-2,
            LogonTime="14:05", TimeLimit=60, DownloadLimit=512, Conference=45,
            Adjustment2=3, CreditMinutes=-1, Language=".SPA", FullName="SAMPLE ONE",
            MinutesLeft=55)
        expected = bytearray(b" " * 128)
        put(expected, 0, b"-1 0 0-1X-1Y")
        put(expected, 13, b"38400" b"2400 ")
        put(expected, 23, b"\x03\x02" b"SAMPLE         ")
        put(expected, 52, b"\x4d\x03" b"\xfe\xff" b"14:05" b"\x3c\x00" b"\x00\x02" b"\x2d")
        put(expected, 76, b"\x03\x00" b"\xff\xff" b".SPA" b"SAMPLE ONE" + b" " * 15)
        put(expected, 109, b"\x37\x00")
        self.assertEqual(image, bytes(expected))

    def test_defaults_describe_a_remote_caller_in_record_1(self):
        fields = bf.read_pcboard_sys(bf.build_pcboard_sys())
        self.assertEqual(fields["UserRecordNumber"], 1)
        self.assertEqual(fields["FullName"], "SAMPLE ONE".ljust(25))
        self.assertEqual(fields["Display"], "-1")
        self.assertNotEqual(fields["ConnectSpeed"][0], "L")

    def test_logon_minute_and_time_agree(self):
        cases = [({"LogonMinute": 1420}, (1420, "23:40")),
                 ({"LogonTime": "00:05"}, (5, "00:05")),
                 ({"now": datetime.datetime(1989, 12, 21, 14, 5)}, (845, "14:05"))]
        for given, (minute, text) in cases:
            with self.subTest(given=given):
                fields = bf.read_pcboard_sys(bf.build_pcboard_sys(**given))
                self.assertEqual((fields["LogonMinute"], fields["LogonTime"]), (minute, text))

    def test_raw_bytes_base_and_patches_for_bad_input(self):
        image = bf.build_pcboard_sys(UserRecordNumber=b"-1", FullName=" SAMPLE")
        self.assertEqual(image[23:25], b"-1")
        self.assertEqual(image[84:92], b" SAMPLE ")
        kept = bytes(range(128))
        changed = bf.build_pcboard_sys(base=kept, Graphics="7", patches={126: b"\0\0"})
        self.assertEqual(changed, kept[:11] + b"7" + kept[12:126] + b"\0\0")

    def test_longer_forms_add_the_extended_part_after_the_128_bytes(self):
        now = datetime.datetime(1989, 12, 21, 14, 5)
        first = bf.build_pcboard_sys(now=now)
        image = bf.build_pcboard_sys(
            now=now, size=146, UseAnsi=1, CountryCode=49, CodePage=850, YesCharacter="J",
            NoCharacter="N", LanguageNumber=2, ExitedToDos=1, StopUploads=1, ConferenceWord=7,
            NodeWord=0x0102)
        self.assertEqual(image, first + b"\x01" b"\x31\x00" b"\x52\x03" b"JN" b"\x02" b"   "
                         b"\x01" b" " b"\x01" b"\x07\x00" b"\x02\x01")
        wide = bf.build_pcboard_sys(now=now, size=212, ConferenceWord=300,
                                    HighConfJoined=[40, 300], HighConfScanned=[303])
        joined, scanned = bytearray(33), bytearray(33)
        joined[0], joined[32], scanned[32] = 0x01, 0x10, 0x80
        self.assertEqual(wide, first + b"\x00" b"\x01\x00" b"\xb5\x01" b"YN" b"\x00" b"   "
                         b"\x00" b" " b"\x00" b"\x2c\x01" + joined + scanned + b"\x01\x00")
        fields = bf.read_pcboard_sys(wide)
        self.assertEqual((fields["ConferenceWord"], fields["HighConfJoined"], fields["NodeWord"]),
                         (300, [40, 300], 1))
        changed = bf.build_pcboard_sys(base=wide, NodeWord=3)  # the base's size
        self.assertEqual(changed, wide[:-2] + b"\x03\x00")

    def test_misfits_are_refused(self):
        for fields, error in [({"FullName": "X" * 26}, ValueError),
                              ({"Conference": 256}, ValueError),
                              ({"TimeLimit": 40000}, ValueError),
                              ({"UserRecordNumber": b"\x01"}, ValueError),
                              ({"Nickname": "X"}, TypeError),
                              ({"ConferenceWord": 300}, TypeError),  # not in 128 bytes
                              ({"size": 147}, ValueError),
                              ({"size": 144}, ValueError),
                              ({"size": 146, "CountryCode": 65536}, ValueError),
                              ({"size": 146, "HighConfJoined": [40]}, ValueError),
                              ({"size": 212, "HighConfJoined": [304]}, ValueError),
                              ({"size": 212, "HighConfScanned": [39]}, ValueError)]:
            with self.subTest(fields=fields), self.assertRaises(error):
                bf.build_pcboard_sys(**fields)


class UsersFile(unittest.TestCase):
    def test_record_fields_at_their_offsets_over_zeros(self):
        record = bf.build_user_record(
            UserName="SAMPLE ONE", City="ANYTOWN", Password="PW", DataPhone="555-1212",
            HomePhone="555-3434", LastDateOn="891221", LastTimeOn="14:05",
            SecurityLevel=20, TimesOn=300, PageLength=23, UploadCount=7, DownloadCount=-2,
            DailyDownloadBytes=1500000, UserComment="C", SysopComment="S", ElapsedToday=61,
            ExpirationDate="900101", ExpiredLevel=10, LastConference=5,
            ConfRegFlags=[0, 1, 5], TotalDownloadBytes=1.0, TotalUploadBytes=-1.0,
            ConfByte=3, ScratchNumber=2, ExtraDownloadLimit=0x1234)
        expected = bytearray(400)
        put(expected, 0, b"SAMPLE ONE".ljust(25) + b"ANYTOWN".ljust(24) + b"PW".ljust(12))
        put(expected, 61, b"555-1212".ljust(13) + b"555-3434".ljust(13) + b"891221" b"14:05")
        put(expected, 107, b"\x14" b"\x2c\x01" b"\x17" b"\x07\x00" b"\xfe\xff")
        put(expected, 115, bytes.fromhex("00 00 00 00 00 1b 37 95"))
        put(expected, 123, b"C".ljust(30) + b"S".ljust(30) + b"\x3d\x00" b"900101" b"\x0a\x05")
        put(expected, 193, bytes([0x23, 0, 0, 0, 0]))
        put(expected, 208, bytes.fromhex("00 00 00 00 00 00 00 81 00 00 00 00 00 00 80 81"))
        put(expected, 393, b"\x03\x02\x00\x34\x12")
        self.assertEqual(record, bytes(expected))

    def test_several_records_each_at_its_place(self):
        data = bf.build_users_file([{"UserName": "ANN"},
                                    {"UserName": "BOB", "SecurityLevel": 20},
                                    {"UserName": "CY", "ExpirationDate": "      "}])
        self.assertEqual(len(data), 1200)
        self.assertEqual(bf.USER_RECORD.raw(data[400:800], "UserName"), b"BOB".ljust(25))
        self.assertEqual(data[507], 20)
        self.assertEqual(data[800 + 185:800 + 191], b"      ")
        third = bf.read_user(data, 3)
        self.assertEqual((third["UserName"], third["ExpirationDate"]), ("CY".ljust(25), "      "))
        self.assertEqual([r["UserName"].rstrip() for r in bf.read_users(data)], ["ANN", "BOB", "CY"])

    def test_record_beyond_the_file_or_a_broken_file_is_refused(self):
        data = bf.build_users_file([{}])
        for number in (0, 2):
            with self.subTest(number=number), self.assertRaises(ValueError):
                bf.read_user(data, number)
        with self.assertRaises(ValueError):
            bf.read_users(data + b"x")

    def test_base_carries_unused_bytes_through(self):
        base = bytes(range(256)) + bytes(144)
        record = bf.build_user_record(base=base, SecurityLevel=80)
        self.assertEqual(record, base[:107] + b"\x50" + base[108:])


class RegSettingsFile(unittest.TestCase):
    def test_defaults_of_a_new_file(self):
        data = bf.build_reg_settings()
        self.assertEqual(len(data), 19570)
        self.assertEqual(data[0:2], b"\x0f\x50")
        self.assertEqual(data[2:43], b"\x27" + b"XX" + b" " * 37 + b"\0")
        self.assertEqual(data[43:85], b"\x5f" + b"\x27" + b"XXX" + b" " * 36 + b"\0")
        self.assertEqual(data[85:86], b"Y")
        self.assertEqual(data[86:114], bytes(28))
        first = b"What is your REAL name?"
        self.assertEqual(data[114:114 + 1 + len(first)], bytes([len(first)]) + first)
        self.assertEqual(data[114 + 29 * 256:114 + 29 * 256 + 6], b"\x05Blank")
        self.assertEqual(data[114 + 75 * 256:114 + 75 * 256 + 6], b"\x05Blank")
        phrase = bf.read_reg_settings(data)["Questions"][50]
        self.assertEqual(phrase, "Are you currently the operator of a Computer Bulletin Board?")

    def test_fields_questions_and_tail_at_their_offsets(self):
        data = bf.build_reg_settings(
            FullLevel=20, UserLevel=44, UserConf="xX", SysopLevel=99, SysopConf="",
            LogAnswers="y", FileCredits=-3, FileDebits=300, DailyByteDebit=1500000,
            TotalDownloadDebit=-1, TotalUploadCredit=0.5,
            Questions={0: "Blank", 49: "Q49", 75: "x" * 255}, tail=b"TAIL")
        expected = bytearray(bf.build_reg_settings())
        put(expected, 0, b"\x14\x2c" + b"\x02xX" + bytes(38))
        put(expected, 43, b"\x63" + bytes(41))
        put(expected, 85, b"y" b"\xfd\xff" b"\x2c\x01")
        put(expected, 90, bytes.fromhex("00 00 00 00 00 1b 37 95 00 00 00 00 00 00 80 81"))
        put(expected, 106, bytes.fromhex("00 00 00 00 00 00 00 80"))
        put(expected, 114, b"\x05Blank" + bytes(250))
        put(expected, 114 + 49 * 256, b"\x03Q49" + bytes(252))
        put(expected, 114 + 75 * 256, b"\xff" + b"x" * 255)
        self.assertEqual(data, bytes(expected) + b"TAIL")
        fields = bf.read_reg_settings(data)
        self.assertEqual((fields["UserConf"], fields["DailyByteDebit"], fields["tail"]),
                         ("xX", 1500000, b"TAIL"))

    def test_text_over_capacity_and_short_question_list_are_refused(self):
        for fields in ({"UserConf": "X" * 41}, {"Questions": {0: "x" * 256}},
                       {"Questions": ["Blank"] * 75}, {"Questions": {76: "Q"}}):
            with self.subTest(fields=str(fields)[:40]), self.assertRaises(ValueError):
                bf.build_reg_settings(**fields)

    def test_reader_refuses_a_length_byte_beyond_capacity(self):
        data = bf.build_reg_settings(patches={2: b"\x29"})
        with self.assertRaises(ValueError):
            bf.read_reg_settings(data)


class PcboardDat(unittest.TestCase):
    def lines(self, data, end=b"\r\n"):
        self.assertTrue(data.endswith(end))
        return data[:-len(end)].split(end)

    def test_150_lines_with_settings_on_their_lines(self):
        data = bf.build_pcboard_dat(
            SysopName="THE SYSOP", LocalGraphics=True, UsersPath="C:\\PCB\\USERS",
            CallerLogName="C:\\PCB\\CALLER", NodeStatusPath="C:\\PCB\\NODES",
            LogoffScreen="C:\\PCB\\BYE", PortNumber=1, OffHookCommand="ATH1M0",
            IgnoreCts=False, OffHookAfterCall="Y", NoInputFilter=True, ExitAfterCall=True,
            SubscriptionMode=True, KeyboardTimeout=3, MultiNode=True, NodeNumberText="2",
            NodeCheckSeconds=15, BoardName="THE BOARD", ArchiveExt=".ARC",
            SysopMacros=["M1", "M2"], NormalBackground="44", NormalForeground="33",
            EventActive=True, EventTime="23:50", EventLeadMinutes=7, NoTimeCut=True,
            PrinterPort=1)
        lines = self.lines(data)
        self.assertEqual(len(lines), 150)
        self.assertEqual(lines[0][20:22], b"14")
        expected = {2: b"THE SYSOP", 5: b"-1", 29: b"C:\\PCB\\USERS", 30: b"C:\\PCB\\CALLER",
                    41: b"C:\\PCB\\NODES", 47: b"C:\\PCB\\BYE", 52: b"COM2", 56: b"ATH1M0",
                    57: b" 0", 61: b"Y", 71: b"-1", 78: b"-1", 81: b"-1", 89: b"3", 90: b"-1",
                    91: b"2", 93: b"15", 94: b"THE BOARD", 96: b".ARC", 97: b"M1", 98: b"M2",
                    99: b"", 106: b"", 110: b"44", 111: b"33", 112: b"-1", 113: b"23:50",
                    114: b"7", 116: b"-1", 119: b"1"}
        for number, text in expected.items():
            with self.subTest(line=number):
                self.assertEqual(lines[number - 1], text)

    def test_unused_lines_by_kind_and_port_none(self):
        lines = self.lines(bf.build_pcboard_dat(PortNumber=-1))
        self.assertEqual(lines[51], b"NONE")
        self.assertEqual((lines[3], lines[52], lines[2]), (b" 0", b"0", b""))

    def test_line_ends(self):
        for name, end in [("crlf", b"\r\n"), ("lf", b"\n"), ("cr", b"\r"), ("\n", b"\n")]:
            with self.subTest(line_end=name):
                data = bf.build_pcboard_dat(line_end=name)
                self.assertEqual(len(self.lines(data, end)), 150)
                if end != b"\r\n":
                    self.assertNotIn(b"\r\n", data)
        with self.assertRaises(ValueError):
            bf.build_pcboard_dat(line_end="\n\r")

    def test_comments_cut_trailer_lines_and_ctrl_z(self):
        data = bf.build_pcboard_dat(comments={2: ["# name"], 3: ["#", "# two"]},
                                    lines={1: "VERSION 15", 3: "three"}, line_count=4,
                                    trailer=["after"], line_end="lf", ctrl_z=True)
        self.assertEqual(data, b"VERSION 15\n# name\nSYSOP\n#\n# two\nthree\n 0\nafter\n\x1a")

    def test_bad_options_are_refused(self):
        for options, error in [({"comments": {3: ["no hash"]}}, ValueError),
                               ({"comments": {5: ["#"]}, "line_count": 4}, ValueError),
                               ({"lines": {151: "x"}}, ValueError),
                               ({"line_count": 151}, ValueError),
                               ({"SysopMacros": [""] * 11}, ValueError),
                               ({"KeyboardTimeout": 2.5}, TypeError),
                               ({"UserPath": "x"}, TypeError)]:
            with self.subTest(options=options), self.assertRaises(error):
                bf.build_pcboard_dat(**options)


class DoorConfig(unittest.TestCase):
    def test_five_lines_in_order(self):
        data = bf.build_door_config(SerialDriverLine="int", AnswersFilePath="ANS.TXT",
                                    PreQuestionsFile="PRE", PostQuestionsFile="POST",
                                    NotEligibleFile="NOPE")
        self.assertEqual(data, b"int\r\nANS.TXT\r\nPRE\r\nPOST\r\nNOPE\r\n")

    def test_short_file_and_lf_ends(self):
        self.assertEqual(bf.build_door_config(line_count=2, line_end="lf"), b"BIOS\nANSWERS.TXT\n")


class WholeBoard(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.addCleanup(self.directory.cleanup)
        self.root = Path(self.directory.name)

    def test_default_board_points_into_itself(self):
        board = bf.make_board(self.root)
        self.assertEqual(board.args, ["REGDOOR.CFG", "D:\\PCB"])
        self.assertEqual(board.env, {"PC_DRIVE_D": str(self.root.resolve())})
        dat = board.pcboard_dat.read_bytes().split(b"\r\n")
        self.assertEqual(board.host_path(dat[28].decode()), board.users)
        self.assertEqual(board.host_path(dat[29].decode()), board.caller_log)
        self.assertEqual(board.caller_log, board.system_dir / "CALLER")
        config = board.door_config.read_bytes().split(b"\r\n")
        self.assertEqual(board.host_path(config[1].decode()), board.answers)
        self.assertEqual(board.answers.parent, board.door_dir)
        self.assertEqual(board.settings.read_bytes(), bf.build_reg_settings())
        self.assertEqual(len(board.users.read_bytes()), 400)
        self.assertEqual(board.pcboard_sys.stat().st_size, 128)

    def test_options_bytes_and_left_out_files(self):
        board = bf.make_board(self.root, drive="e",
                              users=[{}, {"UserName": "BOB"}],
                              pcboard_sys={"UserRecordNumber": 2, "FullName": "BOB"},
                              pcboard_dat={"MultiNode": True, "NodeNumberText": "3"},
                              door_config=b"I\r\n", settings=False)
        self.assertEqual(board.args[1], "E:\\PCB")
        self.assertEqual(bf.read_user(board.users, 2)["UserName"], "BOB".ljust(25))
        self.assertEqual(bf.read_pcboard_sys(board.pcboard_sys)["UserRecordNumber"], 2)
        self.assertEqual(board.caller_log, board.system_dir / "CALLER3")
        self.assertEqual(board.door_config.read_bytes(), b"I\r\n")
        self.assertIsNone(board.answers)
        self.assertFalse(board.settings.exists())

    def test_host_path_of_other_drives_and_relative_names(self):
        board = bf.make_board(self.root)
        self.assertIsNone(board.host_path("C:\\PCB\\USERS"))
        self.assertIsNone(board.host_path("\\PCB\\USERS"))
        self.assertEqual(board.host_path("sub\\ANS.TXT"), board.door_dir / "sub" / "ANS.TXT")

    def test_command_line(self):
        description = self.root / "board.json"
        description.write_text(json.dumps({"pcboard_dat": {"KeyboardTimeout": 9},
                                           "settings": {"FullLevel": 30}}))
        script = SOURCE_DIR / "tools" / "board_fixture.py"
        result = subprocess.run(
            [sys.executable, str(script), str(self.root / "b"), "--json", str(description),
             "--user", "UserName=ANN", "SecurityLevel=0x14",
             "--user", "UserName=BOB", "DailyDownloadBytes=1500000",
             "--sys", "UserRecordNumber=2", "--dat", "52=NONE", "SysopMacros.10=LAST",
             "--settings", "Questions.50=Sysop?", "UserConf=X"],
            capture_output=True, text=True, check=True)
        board = json.loads(result.stdout)
        users = bf.read_users(board["users"])
        self.assertEqual([(u["UserName"].rstrip(), u["SecurityLevel"]) for u in users],
                         [("ANN", 20), ("BOB", 10)])
        self.assertEqual(users[1]["DailyDownloadBytes"], 1500000)
        self.assertEqual(bf.read_pcboard_sys(board["pcboard_sys"])["UserRecordNumber"], 2)
        dat = Path(board["pcboard_dat"]).read_bytes().split(b"\r\n")
        self.assertEqual((dat[51], dat[88], dat[105]), (b"NONE", b"9", b"LAST"))
        settings = bf.read_reg_settings(board["settings"])
        self.assertEqual((settings["FullLevel"], settings["UserConf"], settings["Questions"][50]),
                         (30, "X", "Sysop?"))

    def test_command_line_refuses_unknown_fields(self):
        script = SOURCE_DIR / "tools" / "board_fixture.py"
        result = subprocess.run([sys.executable, str(script), str(self.root), "--user", "Age=3"],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("no field Age", result.stderr)


if __name__ == "__main__":
    unittest.main()
