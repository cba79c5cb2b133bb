/*
 * Checks the ANSI colour and cursor sequences sent to a caller, reading them back through the
 * fixture's printer file. A colour is compared with the last one sent, so a repeated colour
 * normally gives nothing. The entries of ColourTable supply the digits between the escape bracket
 * and the final m, and a colour file can replace them.
 */
#include "io/colour_codes.h"

#include <string>

#include "tests/io/io_fixture.h"

namespace {

class ColourCodesTest : public IoTest {
  protected:
    void SetUp() override {
        IoTest::SetUp();
        // Set after the base set-up, which initialises the session state afresh for each test.
        AnsiCaller = true;
    }
};

TEST_F(ColourCodesTest, ACallerWithoutAnsiGetsNoColours) {
    AnsiCaller = false;
    show_red("hi");
    reset_colour();
    EXPECT_EQ(printed(), "hi");
    EXPECT_TRUE(LastColour.empty());
}

TEST_F(ColourCodesTest, AColourGoesOutOnlyWhenItChanges) {
    show_red("a");
    show_red("b");
    show_green("c");
    show_red("d");
    reset_colour();
    reset_colour();
    EXPECT_EQ(printed(),
              "\x1b[1;31ma"
              "b"
              "\x1b[1;32mc"
              "\x1b[1;31md"
              "\x1b[0m");
}

TEST_F(ColourCodesTest, EachOperationHasItsEntry) {
    EXPECT_EQ(code_red(), "\x1b[1;31m");
    EXPECT_EQ(code_green(), "\x1b[1;32m");
    EXPECT_EQ(code_yellow(), "\x1b[1;33m");
    EXPECT_EQ(code_magenta(), "\x1b[1;35m");
    EXPECT_EQ(code_cyan(), "\x1b[1;36m");
    EXPECT_EQ(code_white(), "\x1b[1;37m");
    EXPECT_EQ(code_normal(), "\x1b[0m");
    // The second call gives nothing, as the normal colour is already in force.
    EXPECT_EQ(code_normal(), "");
    show_yellow("y");
    show_magenta("m");
    show_cyan("c");
    show_white("w");
    EXPECT_EQ(printed(), "\x1b[1;33my\x1b[1;35mm\x1b[1;36mc\x1b[1;37mw");
}

TEST_F(ColourCodesTest, ShownTextsHaveTheirMacrosExpanded) {
    Hooks.on_macro_text = [](LString<255>& t) {
        std::string framed = "(";
        framed += t.view();
        framed += ")";
        t = framed;
    };
    show_green("x");
    EXPECT_EQ(printed(), "\x1b[1;32m(x)");
}

TEST_F(ColourCodesTest, ALongEntryNeverMatchesAndGoesOutEveryTime) {
    ColourTable[7] = "1;37;44";
    EXPECT_EQ(code_white(), "\x1b[1;37;44m");
    EXPECT_EQ(code_white(), "\x1b[1;37;44m");
    ColourTable[1] = "";
    EXPECT_EQ(code_red(), "\x1b[m");
}

TEST_F(ColourCodesTest, CursorSequencesGoToEveryCaller) {
    AnsiCaller = false;
    // Arguments are column then row, but the sequence carries the row first: (23, 4) gives 4;23f.
    ansi_goto(23, 4);
    ansi_goto(1, 1);
    ansi_clear_screen();
    ansi_clear_eol();
    EXPECT_EQ(printed(), "\x1b[4;23f\x1b[1;1f\x1b[2J\x1b[K");
}

TEST_F(ColourCodesTest, TheColourFileSetsEntriesOneToEight) {
    struct Case {
        std::string bytes;
        std::array<std::string, 8> entries;
    };
    // The first line of the file is a title and is skipped. Entries are cut to 8 characters, a
    // ninth colour line is ignored, and 0x1A ends the file, so the 3 behind it is lost.
    const Case cases[] = {
        {"title\r\n1;33;44\r\n0;32\r\n", {"1;33;44", "0;32", "", "", "", "", "", ""}},
        {"title\r\n1;31;40;5;7\r\n", {"1;31;40;", "", "", "", "", "", "", ""}},
        {"t\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n",
         {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"t\n1\n2\x1a"
         "3\r\n",
         {"1", "2", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        // Restores the defaults, so the empty entries expected after a short file show that
        // loading clears what the file leaves out.
        init_colour_codes();
        put("VELCOLOR", c.bytes);
        load_colour_file("VELCOLOR");
        for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(ColourTable[i + 1], c.entries[i]) << i;
        EXPECT_EQ(ColourTable[0], "0");
    }
}

TEST_F(ColourCodesTest, WithoutAColourFileTheDefaultsStay) {
    load_colour_file("VELCOLOR");
    EXPECT_EQ(ColourTable[1], "1;31");
    EXPECT_EQ(ColourTable[8], "0");
}

}  // namespace
