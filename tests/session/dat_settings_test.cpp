/*
 * Feeds PCBOARD.DAT texts from memory to read_dat_settings and checks what the lines become.
 * dat_text builds the lines by number, read_settings passes them through a small buffer, and the
 * results land partly in the shared PcboardDat and partly in the returned DatExtras. Settings are
 * found by position, so an extra line that is not passed over moves the ones after it.
 */
#include <gtest/gtest.h>

#include "support/saved_text.h"
#include "support/session_state.h"
#include "tests/session/dat_board.h"

namespace {

DatExtras read_settings(const std::string& bytes) {
    // Cleared for each reading, so a value seen by a test cannot be left from an earlier one.
    init_shared_session_state();
    MemoryDat dat(bytes);
    return read_dat_settings(dat.reader);
}

std::string text_of(const SavedText& text) {
    return std::string(saved_text_view(text));
}

TEST(DatSettings, EachLineFeedsItsSetting) {
    std::map<int, std::string> lines = {
        {2, "SAMPLE SYSOP"},
        {5, "-1"},
        {29, "C:\\PCB\\USERS"},
        {30, "C:\\PCB\\CALLER"},
        {41, "C:\\PCB\\NODES"},
        {47, "C:\\PCB\\LOGOFF"},
        {52, "COM2"},
        {56, "ATH1"},
        {57, "Y"},
        {61, "-1"},
        {71, "-1"},
        {78, "-1"},
        {81, "-1"},
        {89, "  3"},
        {90, "-1"},
        {91, "2"},
        {93, "$1E"},
        {94, "SAMPLE BOARD"},
        {96, ".ARCHIVE"},
        {97, "macro one"},
        {106, "macro ten"},
        {110, "40"},
        {111, "37"},
        {112, "-1"},
        {113, "23:30"},
        {114, "5"},
        {116, "-1"},
        {119, "1"},
    };
    DatExtras extras = read_settings(dat_text(lines));
    const PcboardDatSettings& d = PcboardDat;
    EXPECT_TRUE(extras.KnownVersion);
    EXPECT_EQ(extras.PortNumber, 1);
    EXPECT_EQ(extras.NormalColour.str(), "37;40");
    EXPECT_EQ(text_of(d.SysopName), "SAMPLE SYSOP");
    EXPECT_TRUE(d.LocalGraphics);
    EXPECT_EQ(text_of(d.UsersPath), "C:\\PCB\\USERS");
    EXPECT_EQ(text_of(d.CallerLogName), "C:\\PCB\\CALLER");  // the node is added by the reader
    EXPECT_EQ(text_of(d.NodeStatusPath), "C:\\PCB\\NODES");
    EXPECT_EQ(text_of(d.LogoffScreen), "C:\\PCB\\LOGOFF");
    EXPECT_EQ(text_of(d.OffHookCommand), "ATH1");
    EXPECT_TRUE(d.IgnoreCts && d.OffHookAfterCall && d.NoInputFilter && d.ExitAfterCall &&
                d.SubscriptionMode && d.MultiNode && d.EventActive && d.NoTimeCut);
    EXPECT_EQ(d.KeyboardTimeout, 3);
    EXPECT_EQ(text_of(d.NodeNumberText), "2");
    EXPECT_EQ(d.NodeCheckSeconds, 30);
    EXPECT_EQ(text_of(d.BoardName), "SAMPLE BOARD");
    EXPECT_EQ(d.ArchiveExt.str(), ".ARC");
    EXPECT_EQ(text_of(d.SysopMacros[0]), "macro one");
    EXPECT_EQ(text_of(d.SysopMacros[1]), "0");
    EXPECT_EQ(text_of(d.SysopMacros[9]), "macro ten");
    EXPECT_EQ(d.EventTime.str(), "23:30");
    EXPECT_EQ(d.EventLeadMinutes, 5);
    EXPECT_EQ(d.PrinterPort, 1);
}

// A lone LF ends a line just as CR LF does, with no character lost from the texts.
TEST(DatSettings, LfOnlyLineEndsReadAlike) {
    std::map<int, std::string> lines = {{2, "SYSOP"}, {29, "USERS"}, {89, "4"}};
    read_settings(dat_text(lines, "\n"));
    EXPECT_EQ(text_of(PcboardDat.SysopName), "SYSOP");
    EXPECT_EQ(text_of(PcboardDat.UsersPath), "USERS");
    EXPECT_EQ(PcboardDat.KeyboardTimeout, 4);
}

// A first line too short to hold a version counts as unknown, like that of another release.
TEST(DatSettings, VersionLineOfAnotherRelease) {
    EXPECT_FALSE(read_settings(dat_text({{1, "PCBoard version     15.0"}})).KnownVersion);
    EXPECT_FALSE(read_settings(dat_text({{1, "short"}})).KnownVersion);
}

TEST(DatSettings, CommentLinesArePassedOverOnlyWhereTheLayoutAllowsThem) {
    // Before line 3 (skipped) a "#" line is passed over; before line 2 it is the value.
    std::string bytes = dat_text({});
    std::size_t line2 = bytes.find("\r\n") + 2;
    std::string passed = bytes;
    passed.insert(bytes.find("\r\n", line2) + 2, "# a comment\r\n");
    read_settings(passed);
    EXPECT_EQ(text_of(PcboardDat.SysopName), "0");
    EXPECT_FALSE(PcboardDat.LocalGraphics);

    std::string taken = bytes;
    taken.insert(line2, "# the sysop\r\n");
    read_settings(taken);
    EXPECT_EQ(text_of(PcboardDat.SysopName), "# the sysop");
    // Every later line moved down by one: line 29 now reads line 28.
    EXPECT_EQ(text_of(PcboardDat.UsersPath), "0");

    // Before the version line, and before the event time.
    std::map<int, std::string> event = {{112, "-1"}, {113, "#"}, {114, "10:15"}, {115, "9"}};
    read_settings("#\r\n#x\r\n" + dat_text(event));
    EXPECT_EQ(PcboardDat.EventTime.str(), "10:15");
    EXPECT_EQ(PcboardDat.EventLeadMinutes, 9);
}

// A missing line is read as the single character 0x1A. As a text it stays that character; as a
// number it gives 0, as a flag false and as a port -1.
TEST(DatSettings, AShortFileReadsCtrlZForTheMissingLines) {
    DatExtras extras = read_settings("PCBoard version     14.5\r\nSYSOP\r\n");
    EXPECT_TRUE(extras.KnownVersion);
    EXPECT_EQ(text_of(PcboardDat.SysopName), "SYSOP");
    EXPECT_EQ(text_of(PcboardDat.UsersPath), "\x1A");
    EXPECT_EQ(text_of(PcboardDat.CallerLogName), "\x1A");
    EXPECT_FALSE(PcboardDat.MultiNode);
    EXPECT_EQ(PcboardDat.KeyboardTimeout, 0);
    EXPECT_EQ(PcboardDat.ArchiveExt.str(), "\x1A");
    EXPECT_EQ(extras.PortNumber, -1);
}

// The port is the digit after COM less one; without a digit it is -1.
TEST(DatSettings, PortLine) {
    struct {
        const char* line;
        std::int16_t port;
    } cases[] = {{"COM1", 0}, {"COM2", 1}, {"COM3", 2}, {"NONE", -1}, {"COM", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(read_settings(dat_text({{52, c.line}})).PortNumber, c.port) << c.line;
}

TEST(DatSettings, LongTextsAreCut) {
    std::string long_line(300, 'p');
    read_settings(dat_text({{29, long_line}}));
    // A text keeps 254 characters; the rest of the line takes no later line's place.
    EXPECT_EQ(text_of(PcboardDat.UsersPath), std::string(254, 'p'));
    EXPECT_EQ(text_of(PcboardDat.CallerLogName), "0");
    // Joined, the two lines would be 89;1234567, of which the first eight characters are kept.
    DatExtras extras = read_settings(dat_text({{110, "1234567"}, {111, "89"}}));
    EXPECT_EQ(extras.NormalColour.str(), "89;12345");
}

}  // namespace
