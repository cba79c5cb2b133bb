// PCBOARD.DAT read line by line, and the value kinds of a line.
#include "session/pcboard_dat.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/session/dat_board.h"

namespace {

// Makes count calls on one reader without asking whether the text has ended. A count above the
// number of lines therefore shows what the reader gives at the end: a line holding one Ctrl-Z,
// each time it is asked.
std::vector<std::string> lines_of(const std::string& bytes, int count) {
    MemoryDat dat(bytes);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) lines.push_back(read_dat_line(dat.reader).str());
    return lines;
}

const std::string CtrlZ = "\x1A";

TEST(DatLineReader, LineEndsOfEveryKindGiveTheSameLines) {
    std::vector<std::string> expected = {"ONE", "", "TWO", CtrlZ, CtrlZ};
    EXPECT_EQ(lines_of("ONE\r\n\r\nTWO\r\n", 5), expected);
    EXPECT_EQ(lines_of("ONE\n\nTWO\n", 5), expected);
    EXPECT_EQ(lines_of("ONE\n\nTWO", 5), expected);  // unterminated last line
}

TEST(DatLineReader, CarriageReturnsVanishAndControlsStay) {
    EXPECT_EQ(lines_of("A\rB\tC\r\n", 1), std::vector<std::string>{"AB\tC"});
    // A CR-only file is one long line.
    EXPECT_EQ(lines_of("ONE\rTWO\r", 2), (std::vector<std::string>{"ONETWO", CtrlZ}));
}

TEST(DatLineReader, CtrlZEndsTheTextAndReadsOnAfterIt) {
    EXPECT_EQ(lines_of("AB\x1A"
                       "CD\nEF\n",
                       3),
              (std::vector<std::string>{"AB", "CD", "EF"}));
    // With no text before it, the mark gives the same line as the end of the file, so the two
    // cannot be told apart here.
    EXPECT_EQ(lines_of("\x1A", 2), (std::vector<std::string>{CtrlZ, CtrlZ}));
    EXPECT_EQ(lines_of("", 1), std::vector<std::string>{CtrlZ});
}

TEST(DatLineReader, ALongLineKeepsItsFirst255CharactersAndDropsTheRest) {
    const std::string kept(255, 'a');
    // The dropped rest runs up to the line end, so "next" is the second line and not "Xrest".
    EXPECT_EQ(lines_of(kept + "Xrest\r\nnext\r\n", 2), (std::vector<std::string>{kept, "next"}));
    // Exactly 255 characters are a whole line.
    EXPECT_EQ(lines_of(std::string(255, 'b') + "\nnext\n", 2),
              (std::vector<std::string>{std::string(255, 'b'), "next"}));
    // A Ctrl-Z in the dropped rest still ends the text; an unterminated long last line ends
    // the file.
    EXPECT_EQ(lines_of(kept + "dropped\x1A"
                              "after\n",
                       2),
              (std::vector<std::string>{kept, "after"}));
    EXPECT_EQ(lines_of(kept + "dropped", 2), (std::vector<std::string>{kept, CtrlZ}));
}

TEST(DatLineReader, ALineLongerThanManyBuffersIsStillOneLine) {
    std::string line;
    // The characters run from '!' (33) to 'z' (122), so no LF, CR or Ctrl-Z among them can split
    // the line early.
    for (int i = 0; i < 200000; ++i) line += static_cast<char>('!' + i % 90);
    MemoryDat dat(line + "\r\nUSERS\r\n", DatBufferSize);
    EXPECT_EQ(read_dat_line(dat.reader).view(), line.substr(0, 255));
    EXPECT_EQ(read_dat_line(dat.reader).view(), "USERS");
    EXPECT_EQ(read_dat_line(dat.reader).view(), CtrlZ);
}

TEST(DatLineReader, AllByteValuesPassThroughAFullBuffer) {
    std::string bytes;
    // The three bytes left out are those the reader treats specially. The other 253 fit under the
    // 255-character limit, so a line that differs has lost or changed a byte and was not cut.
    for (int c = 0; c < 256; ++c)
        if (c != '\n' && c != '\r' && c != 26) bytes += static_cast<char>(c);
    std::string file;
    for (int i = 0; i < 40; ++i) file += bytes + "\n";  // 253 characters a line
    MemoryDat dat(file, DatBufferSize);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(read_dat_line(dat.reader).view(), bytes) << i;
    EXPECT_EQ(read_dat_line(dat.reader).view(), CtrlZ);
}

TEST(DatValues, Flags) {
    // The on texts start with a minus sign or a capital Y. Case counts: "y" is off, as an empty
    // line is.
    for (const char* on : {"-1", "Y", "Yes", "-"}) EXPECT_TRUE(dat_flag(on)) << on;
    for (const char* off : {" 0", "N", "y", "", "0"}) EXPECT_FALSE(dat_flag(off)) << off;
}

TEST(DatValues, Numbers) {
    struct {
        const char* line;
        std::int16_t value;
    } cases[] = {
        {"  45", 45},
        {"45 ", 0},
        {"$1F", 31},
        {"$1f", 31},
        {"-12", -12},
        {"+7", 7},
        {"", 0},
        {"-", 0},
        {"$", 0},
        {"4x", 0},
        {"65536", 0},
        {"32768", -32768},
        {"123456789", -13035},
        {"1234567890", -13035},
        {"$FFFFFFFF", -1},
        {"\x1A", 0},
        {"\t5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(dat_number(c.line), c.value) << '"' << c.line << '"';
}

}  // namespace
