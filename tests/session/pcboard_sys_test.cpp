#include "session/pcboard_sys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "session/command_words.h"
#include "support/session_state.h"
#include "tests/support/support_fixture.h"

namespace {

// A PCBOARD.SYS of a caller in record 1, built by offsets.
ByteImage<pcbsys::Size> caller_image() {
    ByteImage<pcbsys::Size> image;
    image.bytes.fill(' ');
    image.set_text(pcbsys::Display, "-1");
    image.set_text(pcbsys::Printer, " 0");
    image.set_text(pcbsys::PageBell, "-1");
    image.set_text(pcbsys::CallerAlarm, " 0");
    image.set_u8(pcbsys::SysopNext, 'N');
    image.set_text(pcbsys::ErrorCorrected, "-1");
    image.set_u8(pcbsys::Graphics, 'Y');
    image.set_text(pcbsys::PortSpeed, "2400");
    image.set_text(pcbsys::ConnectSpeed, "2400");
    image.set_u16(pcbsys::UserRecordNumber, 1);
    image.set_text(pcbsys::FirstName, "SAMPLE");
    // The fourth byte is a control character, which must not turn up in the extension taken from
    // this field.
    image.set_text(pcbsys::Language, ".FR\x01");
    image.set_text(pcbsys::FullName, "SAMPLE ONE");
    image.set_u8(120, 0xE3);  // an unused byte PCBoard may keep something in
    return image;
}

// The name must not start with a blank or control character, and the record number must not be one
// of the texts "  " or "-1". Both bytes of the number count: a blank followed by 1 is record
// 0x0120, or 288, and passes, as does "1-".
TEST(PcboardSys, LoggedInTest) {
    struct {
        const char* name;
        const char* number;  // the two bytes of the record number
        bool logged_in;
    } cases[] = {
        {"SAMPLE ONE", "\x01\x00", true}, {" SAMPLE", "\x01\x00", false},
        {"\x1FX", "\x01\x00", false},     {"SAMPLE ONE", "  ", false},
        {"SAMPLE ONE", "-1", false},      {"SAMPLE ONE", "1-", true},
        {"\xE9LISE", " \x01", true},  // a name byte above 127 is a name
    };
    for (const auto& c : cases) {
        PcboardSys = caller_image();
        PcboardSys.set_text(pcbsys::FullName, c.name);
        // Copied byte by byte, because the zero in "\x01\x00" would end a C string.
        PcboardSys.bytes[pcbsys::UserRecordNumber] = static_cast<std::uint8_t>(c.number[0]);
        PcboardSys.bytes[pcbsys::UserRecordNumber + 1] = static_cast<std::uint8_t>(c.number[1]);
        EXPECT_EQ(caller_logged_in(), c.logged_in) << c.name << "/" << c.number;
    }
}

TEST(PcboardSys, CallValuesComeFromTheImage) {
    init_shared_session_state();
    PcboardSys = caller_image();
    take_call_values();
    EXPECT_FALSE(LocalSession);
    EXPECT_TRUE(AnsiCaller);
    EXPECT_EQ(ConnectSpeedText.str(), "2400");
    EXPECT_EQ(FirstName.str(), "SAMPLE");
    EXPECT_EQ(LanguageExt.str(), ".FR");

    // A second call on a changed image must also switch AnsiCaller off again, not just set flags.
    // "Lcl" counts as a local connection, as "Local" does.
    PcboardSys.set_text(pcbsys::ConnectSpeed, "Lcl");
    PcboardSys.set_u8(pcbsys::Graphics, '7');
    take_call_values();
    EXPECT_TRUE(LocalSession);
    EXPECT_FALSE(AnsiCaller);
}

class PcboardSysFile : public ::testing::Test {
  protected:
    void SetUp() override {
        init_shared_session_state();
        // The second command word is the directory PCBOARD.SYS is written to, given here without
        // the last character of dir.dos("").
        take_command_words({"REG.CFG", dir.dos("").substr(0, dir.dos("").size() - 1)});
        PcboardSys = caller_image();
    }
    std::string image_bytes(const ByteImage<pcbsys::Size>& image) const {
        return {image.bytes.begin(), image.bytes.end()};
    }
    ScratchDir dir;
    CapturedConsole console;
};

// What follows the 128 bytes in a file of size bytes from PCBoard 14.5 or later, by the
// board maker's offsets: ANSI on, country 1, code page 437, the yes and no characters,
// conference 300 as a 16-bit number, the high-conference bitmaps (joined 300, scanned 41;
// none in a 146-byte file) and node 2 in the last word. Larger sizes add filler bytes.
std::string extended_part(std::size_t size) {
    using namespace std::literals;
    if (size == pcbsys::Size) return "";
    std::string part(size - pcbsys::Size, '\0');
    auto put = [&part](std::size_t offset, std::string_view bytes) {
        part.replace(offset - pcbsys::Size, bytes.size(), bytes);
    };
    put(128, "\x01\x01\x00\xB5\x01YN"sv);
    put(142, "\x2C\x01"sv);
    if (size >= 212) {
        const std::size_t bitmap = (size - 146) / 2;
        put(144 + (300 - 40) / 8, std::string(1, static_cast<char>(1 << (300 - 40) % 8)));
        put(144 + bitmap, "\x02"sv);
    }
    for (std::size_t at = 212; at + 2 < size; ++at) {
        put(at, std::string(1, static_cast<char>(at * 7)));
    }
    put(size - 2, "\x02\x00"sv);
    return part;
}

// Read and written back both ways, the file keeps its bytes from 128 on: kept by the door
// up to 65535 bytes in all, left in the file beyond.
TEST_F(PcboardSysFile, BytesPastTheFirst128AreWrittenBackAsRead) {
    for (std::size_t size : {128, 146, 212, 0xFFFF, 0x10000}) {
        SCOPED_TRACE(size);
        const std::string rest = extended_part(size);
        dir.put("PCBOARD.SYS", image_bytes(caller_image()) + rest);
        read_pcboard_sys();
        EXPECT_EQ(image_bytes(PcboardSys), image_bytes(caller_image()));
        EXPECT_EQ(PcboardSysExtended.left_in_file, size > 0xFFFF);

        PcboardSys.set_i16(pcbsys::MinutesLeft, 12);
        write_pcboard_sys();
        EXPECT_EQ(dir.get("PCBOARD.SYS"), image_bytes(PcboardSys) + rest);
        write_pcboard_sys_logged_off();
        EXPECT_EQ(dir.get("PCBOARD.SYS"),
                  image_bytes(caller_image()).substr(0, 9) + std::string(119, ' ') + rest);
        EXPECT_EQ(console.text, "");
    }
}

// The bytes past 128 come from the file as read, not from the file as found at the end.
TEST_F(PcboardSysFile, TheExtendedPartIsKeptWhenTheFileIsGoneByTheEnd) {
    const std::string file = image_bytes(caller_image()) + extended_part(212);
    dir.put("PCBOARD.SYS", file);
    read_pcboard_sys();
    std::filesystem::remove(dir.host("PCBOARD.SYS"));
    write_pcboard_sys();
    EXPECT_EQ(dir.get("PCBOARD.SYS"), file);
}

TEST_F(PcboardSysFile, WrittenBackWhole) {
    dir.put("PCBOARD.SYS", std::string(200, 'x'));  // an older, longer file is replaced
    write_pcboard_sys();
    // The comparison covers the length and the unused byte 120 as well, so bytes the door has no
    // use for must survive.
    EXPECT_EQ(dir.get("PCBOARD.SYS"), image_bytes(caller_image()));
}

TEST_F(PcboardSysFile, LoggedOffKeepsTheSwitchesAndBlanksTheRest) {
    write_pcboard_sys_logged_off();
    // The nine bytes kept are the switches and, at offset 8, the sysop-next letter, here still
    // 'N'. Byte 120 is blanked with the rest.
    std::string expected = image_bytes(caller_image()).substr(0, 9) + std::string(119, ' ');
    EXPECT_EQ(dir.get("PCBOARD.SYS"), expected);
}

}  // namespace
