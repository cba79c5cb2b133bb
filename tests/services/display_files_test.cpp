/*
 * Shows text files to a caller and checks the captured output. For each name, variants for ANSI
 * callers and for the language are tried before the plain file; the chosen file goes out line by
 * line with macros expanded. LineCount runs along, and once a page is full more_check asks whether
 * to go on. Answers are queued as keys before the file is shown, because the prompt reads them
 * while the call is running. The value 2000 in LineCount tells later output to stop.
 */
#include "services/display_files.h"

#include <stdlib.h>

#include "services_fixture.h"

namespace {

class DisplayFilesTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        RunMode = 'K';
        LineCount = 1;
        UserRecord.set_u8(userrec::PageLength, 23);
    }
    void TearDown() override {
        // Several tests may share the process, and a CAP left set would mark the pieces in their
        // captures too.
        unsetenv("CAP");
        ServicesTest::TearDown();
    }
    static void type(std::string_view keys) {
        for (char c : keys) pc::push_key({static_cast<std::uint8_t>(c), 0});
    }
    // The lines read L01, L02 and so on: for 7, 107 loses its first digit and gives "07". The two
    // digits stay unique up to 99 lines.
    std::string numbered_lines(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) {
            text += 'L';
            text += std::to_string(100 + i).substr(1);
            text += "\r\n";
        }
        return text;
    }
    // The search goes on one character after each match, so overlapping matches count as well.
    static int count_of(const std::string& text, const std::string& piece) {
        int n = 0;
        for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            ++n;
        return n;
    }
};

TEST_F(DisplayFilesTest, AnsiAndLanguageVariantsAreTriedInOrder) {
    const char* files[] = {"NEWSG.SPA", "NEWSG", "NEWS.SPA", "NEWS"};
    LanguageExt = ".SPA";
    for (bool ansi : {true, false}) {
        AnsiCaller = ansi;
        // Written again for each caller, since the round before removed what it showed.
        for (const char* file : files) write_file(file, file);
        // Each file in turn, removed once shown; a caller without ANSI never gets a G file.
        for (const char* expected : files) {
            // The G file is skipped here but stays on disk, so a caller without ANSI has to be
            // given the next file while it is still there.
            if (!ansi && std::string_view(expected).substr(4, 1) == "G") continue;
            start_capture();
            show_file("NEWS");
            EXPECT_EQ(captured().substr(ansi ? 4 : 0), expected) << ansi;  // after ESC [0m
            std::filesystem::remove(path("CAP.OUT"));
            std::filesystem::remove(path(expected));
        }
    }
    start_capture();
    show_file("NEWS");  // none left: nothing at all
    EXPECT_EQ(captured(), "");
}

TEST_F(DisplayFilesTest, LinesGoOutInPiecesOf128AndTheLastNeedsNoLineEnd) {
    setenv("CAP", "ON", 1);  // every piece longer than 2 characters is marked in the capture
    // 300 characters go out as 128, 128 and 44. A marked piece ends in its own CR LF, so the
    // line's real end shows as a second one after the 44.
    write_file("LONG", std::string(300, 'x') + "\r\nlast");
    start_capture();
    show_file("LONG");
    EXPECT_EQ(captured(), "@@" + std::string(128, 'x') + "\r\n@@" + std::string(128, 'x') +
                              "\r\n@@" + std::string(44, 'x') + "\r\n\r\n@@last\r\n");
}

TEST_F(DisplayFilesTest, MacrosAreExpandedLineByLineButNotAcrossACut) {
    CallerName = "JOE";
    // The 125 dots and "$NA" fill a piece of 128, so the code is split and stays as text. The CR
    // after the LF adds no empty line, and the Ctrl-Z ends the file before "after".
    write_file("MAC", "Hi $NAME$\n\r" + std::string(125, '.') +
                          "$NAME$\r\x1a"
                          "after");
    start_capture();
    show_file("MAC");
    EXPECT_EQ(captured(), "Hi JOE\r\n" + std::string(125, '.') + "$NA" + "ME$\r\n");
}

// The semicolon becomes a space rather than vanishing, so the rest keeps its column. A line of
// nothing else still goes out, as a single space.
TEST_F(DisplayFilesTest, ClosingFormBlanksALeadingSemicolon) {
    CallerName = "JOE";
    write_file("BYE", ";Bye $NAME$\r\n;\r\n");
    start_capture();
    show_display_file("BYE", display_form::Closing);
    EXPECT_EQ(captured(), " Bye JOE\r\n \r\n");
}

TEST_F(DisplayFilesTest, ClearScreenLineGivesUpTheStatusRows) {
    status_line_init();
    // A start value far from the result, so that the 1 below can come only from the clear.
    LineCount = 20;
    write_file("CLS", "\x1b[2J\r\n");
    show_file("CLS");
    EXPECT_EQ(LineCount, 1);       // 0 at the clear, then its line end
    EXPECT_TRUE(StatusLineShown);  // drawn again when the file ends
}

TEST_F(DisplayFilesTest, MoreAnsweredNoEndsTheFileAfterTheFullPage) {
    write_file("BIG", numbered_lines(40));
    type("n\r");
    start_capture();
    show_file("BIG");
    const std::string shown = captured();
    EXPECT_NE(shown.find("L23\r\n"), std::string::npos);
    EXPECT_EQ(shown.find("L24"), std::string::npos);
    EXPECT_EQ(count_of(shown, "More:"), 1);
    EXPECT_EQ(LineCount, 2000);
}

// One answer covers the rest: 37 more lines would fill another page, yet no second prompt appears.
TEST_F(DisplayFilesTest, MoreAnsweredNonStopShowsTheRest) {
    write_file("BIG", numbered_lines(60));
    type("ns\r");
    start_capture();
    show_file("BIG");
    const std::string shown = captured();
    EXPECT_NE(shown.find("L60\r\n"), std::string::npos);
    EXPECT_EQ(count_of(shown, "More:"), 1);
}

TEST_F(DisplayFilesTest, EnterGoesOnForAnotherPageAndOtherAnswersAskAgain) {
    write_file("BIG", numbered_lines(50));
    type("\rf\rx\rn\r");
    start_capture();
    show_file("BIG");
    const std::string shown = captured();
    EXPECT_NE(shown.find("L46\r\n"), std::string::npos);  // 23 lines after the first prompt
    EXPECT_EQ(shown.find("L47"), std::string::npos);
    EXPECT_EQ(count_of(shown, "More:"), 4);
}

TEST_F(DisplayFilesTest, BoardSessionShowsTheTimeLeftBeforeMore) {
    RunMode = '-';
    PcboardSys.set_i16(pcbsys::TimeLimit, 30);
    // Logon and clock both stand at noon, so the whole limit of 30 minutes is left.
    PcboardSys.set_i16(pcbsys::LogonMinute, 12 * 60);
    set_time(12, 0);
    LineCount = 30;
    type("y\r");
    start_capture();
    // False means go on; true tells whoever is showing the text to stop.
    EXPECT_FALSE(more_check());
    EXPECT_EQ(captured().substr(0, 14), "(30 left) More");
}

TEST_F(DisplayFilesTest, NoPromptForShortPagesNoPauseOrAnEndedCall) {
    write_file("BIG", numbered_lines(40));
    // A page of 10 lines is too short for a prompt, so 40 lines pass without a question.
    UserRecord.set_u8(userrec::PageLength, 10);
    start_capture();
    show_file("BIG");
    EXPECT_EQ(count_of(captured(), "More:"), 0);
    // Once an earlier prompt was answered no, the check says stop without asking again. An ended
    // call does the same, even with LineCount at 1, and a file then shows nothing.
    LineCount = 2000;
    EXPECT_TRUE(more_check());
    LineCount = 1;
    CallOver = true;
    EXPECT_TRUE(more_check());
    std::filesystem::remove(path("CAP.OUT"));
    start_capture();
    show_file("BIG");
    EXPECT_EQ(captured(), "");
}

// With no pause nothing else resets the count: a long file must still be shown whole,
// not stopped once the count reaches the stop values.
TEST_F(DisplayFilesTest, LongFileWithoutPausesIsShownWhole) {
    // Two ways to have no pause: a page length of 0, and NoPause with a normal length. The 2600
    // lines run well past the stop value of 2000.
    for (bool no_pause : {false, true}) {
        NoPause = no_pause;
        UserRecord.set_u8(userrec::PageLength, no_pause ? 23 : 0);
        std::string text;
        for (int i = 1; i <= 2600; ++i) text += "line " + std::to_string(i) + "\r\n";
        write_file("LONG", text);
        LineCount = 1;
        std::filesystem::remove(path("CAP.OUT"));
        start_capture();
        show_file("LONG");
        const std::string shown = captured();
        EXPECT_NE(shown.find("line 2600\r\n"), std::string::npos) << "NoPause " << no_pause;
        EXPECT_EQ(shown.find("^K"), std::string::npos);
    }
}

// The prompt reads an answer of its own, yet words the caller typed ahead must still be there for
// the next command. Enter also starts a new page, so LineCount goes back to 1.
TEST_F(DisplayFilesTest, MoreKeepsTheCallersTypedLine) {
    InputLine = "NEXT ANSWERS";
    CurrentWord = "FIRST";
    LineCount = 30;
    type("\r");
    EXPECT_FALSE(more_check());
    EXPECT_EQ(InputLine, "NEXT ANSWERS");
    EXPECT_EQ(CurrentWord, "FIRST");
    EXPECT_EQ(LineCount, 1);
}

}  // namespace
