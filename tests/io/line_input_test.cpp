/*
 * Checks how typed keys become an edited line, and how that line is split into words and answers.
 * Keys queued by the test pass through read_line, which filters, stores and echoes them.
 * input_line builds on this to fill InputLine in upper case, and next_word moves words from there
 * into CurrentWord. The echo is read back from the printer file or, for a caller on a serial line,
 * from what the line sent.
 */
#include "io/line_input.h"

#include <string>
#include <vector>

#include "tests/io/serial_fixture.h"

namespace {

using LineInputTest = IoTest;

// The buffer starts as "old" to show that read_line discards earlier content. The keys must
// include the closing \r: by default the fixture's clock stands still and its hooks never end the
// call, so nothing else would end the wait.
std::string read_typed(std::string_view keys, std::size_t max) {
    type(keys);
    LString<255> buffer = "old";
    read_line(buffer, max);
    return buffer.str();
}

TEST_F(LineInputTest, AFullLineRefusesTheNextKeyWithABell) {
    EXPECT_EQ(read_typed("abcd\r", 3), "abc");
    // The refused d is not echoed. The caller gets a bell and a 0x18 mark, which backspace, blank,
    // backspace wipes again.
    EXPECT_EQ(printed(), "abc\a\x18\b \b");
}

TEST_F(LineInputTest, TabAddsBlanksUpToTheNextMultipleOfFour) {
    struct Case {
        std::string before;
        std::size_t max;
        std::string line;
    };
    // From 5 characters the tab fills up to 8, adding three blanks; with a maximum of 6 only one
    // fits.
    const Case cases[] = {{"", 10, "    "}, {"abcde", 10, "abcde   "}, {"abcde", 6, "abcde "}};
    for (const Case& c : cases) EXPECT_EQ(read_typed(c.before + "\t\r", c.max), c.line);
}

TEST_F(LineInputTest, EditingKeys) {
    EXPECT_EQ(read_typed("abcde\x1b"
                         "x\r",
                         10),
              "x");
    // Escape wipes the five characters one by one, so the expected text holds "\b \b" five times.
    EXPECT_EQ(printed(),
              "abcde" + std::string(15, ' ').replace(0, 15, "\b \b\b \b\b \b\b \b\b \b") + "x");
    // 0x7F deletes like a backspace, and the third deletion finds an empty line and does nothing.
    EXPECT_EQ(read_typed("ab\b\x7f\bc\r", 10), "c");
    forget_printed();
    // The literal is split so that the b is not read as part of the hex escape. Neither control
    // key is stored; each shows three marks and wipes them, leaving the cursor where it was.
    EXPECT_EQ(read_typed("a\x01\x1f"
                         "b\r",
                         10),
              "ab");
    const std::string wipe = "\x18\x18\x18\b\b\b   \b\b\b";
    EXPECT_EQ(printed(), "a" + wipe + wipe + "b");
}

TEST_F(LineInputTest, TheFilterRejectsControlsAndMostHighCharacters) {
    struct Case {
        std::uint8_t key;
        bool passes;
    };
    // The values sit on both sides of each boundary: 168 fails and 169 passes, 223 passes and 224
    // fails, and 247 and 250 pass between the rejected 246 and 251.
    const Case cases[] = {{0, false},   {7, false},   {8, true},    {9, true},   {10, false},
                          {12, false},  {13, true},   {14, false},  {26, false}, {27, true},
                          {29, true},   {30, false},  {31, true},   {32, true},  {127, true},
                          {128, false}, {130, false}, {168, false}, {169, true}, {200, true},
                          {223, true},  {224, false}, {246, false}, {247, true}, {250, true},
                          {251, false}, {255, false}};
    for (const Case& c : cases) EXPECT_EQ(input_filter(c.key), c.passes ? c.key : 0) << int(c.key);
    PcboardDat.NoInputFilter = true;
    EXPECT_EQ(input_filter(130), 130);
    EXPECT_EQ(read_typed("\x82\r", 10), "\x82");
    PcboardDat.NoInputFilter = false;
    EXPECT_EQ(read_typed("\x82\xc8\r", 10), "\xc8");
}

using CallerLineInputTest = SerialTest;

// What the caller types stored and echoed to him: on a ",utf8" line a letter decoded from
// his UTF-8 passes the filter, and a character with no PC form only rings his bell.
TEST_F(CallerLineInputTest, AUtf8CallersLettersAreKeptAndAnUnmappableOneOnlyBeeps) {
    struct Case {
        bool utf8;
        std::string typed;
        std::string stored;
        std::string echoed;
        std::size_t beeps;
    };
    const Case cases[] = {
        {true, "Jose\xE2\x82\xACX", "JoseX", "JoseX", 1},
        {true, "M\xC3\xBCller", "M\x81ller", "M\xC3\xBCller", 0},
        {true, "S\xC3\xA9ra", "S\x82ra", "S\xC3\xA9ra", 0},
        {true, "Gro\xC3\x9F", "Gro\xE1", "Gro\xC3\x9F", 0},
        {false, "M\x81ller", "Mller", "Mller", 0},  // an 8-bit line keeps the filter
        {false, "S\x82ra", "Sra", "Sra", 0},
    };
    for (bool own : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((own ? "own driver, " : "BIOS driver, ") + c.stored);
            power_on();
            pc::MemoryLine& line = open_on(1, own, c.utf8);
            line.type(c.typed + "\r");
            LString<255> buffer;
            read_line(buffer, 78);
            // Drained first, so that the echo still waiting to go out is included in what is
            // taken.
            com_drain();
            std::string sent = line.take_sent();
            EXPECT_EQ(buffer.str(), c.stored);
            // std::erase counts the bells and removes them too, so this must run before the echo
            // is compared.
            EXPECT_EQ(static_cast<std::size_t>(std::erase(sent, '\a')), c.beeps);
            EXPECT_EQ(sent, c.echoed);
            com_close();
        }
    }
}

TEST_F(LineInputTest, TheLineWithItsPromptBecomesTheCurrentLine) {
    display("Name? ");
    EXPECT_EQ(read_typed("bob\r", 20), "bob");
    EXPECT_EQ(CurrentLine, "Name? bob");
    EXPECT_TRUE(PromptPrefix.empty());
    EXPECT_EQ(LineCount, 1);
}

TEST_F(LineInputTest, AStoppedOutputRedrawsThePrompt) {
    display("Name? ");
    // This count makes get_key answer OutputStopped, upon which read_line returns to column 1 and
    // shows the prompt again. Ctrl-K does the same on a new line, and there the a already typed is
    // shown again as well.
    LineCount = 2000;
    Up.typist =
        "a\x0b"
        "b\r";  // Ctrl-K in the middle of the line
    LString<255> buffer;
    read_line(buffer, 20);
    EXPECT_EQ(buffer, "ab");
    EXPECT_EQ(printed(), "Name? \rName? a^K\r\n\rName? ab");
}

TEST_F(LineInputTest, WhenTheCallEndsTheLineIsTheCallEndedKey) {
    // The call ends only once the type-ahead is used up, so a and b are read first and then
    // replaced by the single end byte.
    Hooks.on_wait = [](Wait&) {
        if (TypeAhead.empty()) CallOver = true;
        return true;
    };
    TypeAhead = "ab";
    LString<255> buffer;
    read_line(buffer, 10);
    EXPECT_EQ(buffer, "\xe3");
    EXPECT_EQ(Up.dead_lines, 1);
}

TEST_F(LineInputTest, InputLineTakesTheNonStopSuffix) {
    struct Case {
        std::string typed;
        std::string line;
        std::int16_t line_count;
    };
    // A closing ns counts only after a blank or semicolon. Alone, inside a longer word or with an
    // earlier ns in the line, it stays as text. Since LineCount is not reset between cases, the 2
    // after -30000 shows that input_line sets it each time.
    const Case cases[] = {{"list ns", "LIST", -30000},
                          {"list;ns", "LIST", -30000},
                          {"ns", "NS", 2},
                          {"a ns b ns", "A NS B NS", 2},
                          {"x NSY", "X NSY", 2}};
    for (const Case& c : cases) {
        type(c.typed + "\r");
        input_line(0);
        EXPECT_EQ(InputLine, c.line) << c.typed;
        EXPECT_EQ(LineCount, c.line_count) << c.typed;
    }
}

TEST_F(LineInputTest, InputLineWithEraseWipesThePromptLine) {
    display("More? ");
    type("y\r");
    input_line(40);
    EXPECT_EQ(printed(),
              "More? y"
              "\n\r" +
                  std::string(8, ' ') + "\r");
}

TEST_F(LineInputTest, YesNoTakesTheDefaultAndAsksUntilAnswered) {
    type("\r");
    ask_yes_no("Sysop?", 1);
    EXPECT_EQ(CurrentWord, "Y");
    EXPECT_EQ(printed(), "Sysop? (Enter)=yes? \r\n");

    forget_printed();
    // x is no answer, so the question is put again. From "y;n" only the first word is used, and N
    // stays in InputLine for the next question.
    type("x\ry;n\r");
    ask_yes_no("Sysop?", 0);
    EXPECT_EQ(CurrentWord, "Y");
    EXPECT_EQ(InputLine, "N");
    EXPECT_EQ(printed(), "Sysop? (Enter)=no? x\r\nSysop? (Enter)=no? y;n\r\n");
}

TEST_F(LineInputTest, YesNoStopsAskingWhenTheCallIsOver) {
    // Without this way out the loop would ask forever, as no answer can come any more.
    CallOver = true;
    ask_yes_no("Sysop?", 0);
    EXPECT_EQ(printed(), "Sysop? (Enter)=no? \r\n");
}

TEST_F(LineInputTest, PromptsAreYellowAndGreenAndCutTo80) {
    AnsiCaller = true;
    prompt_line(std::string(90, 'p'), "hint");
    EXPECT_EQ(printed(), "\x1b[1;33m" + std::string(80, 'p') + " \x1b[1;32mhint");
}

TEST_F(LineInputTest, NextWordTakesOneWordAndItsSeparator) {
    struct Case {
        std::string line;
        std::string word;
        std::string rest;
        std::int16_t value;
    };
    // Leading blanks are skipped and one separator is consumed. The value gathers the digits
    // around other characters, so 12X3 gives 123. Of 140 letters the word keeps 128, and the other
    // 12 are dropped rather than left in the line.
    const Case cases[] = {
        {"  YES NO ", "YES", "NO", 0}, {"A;B,C", "A", "B,C", 0},
        {"12X3,4", "12X3", "4", 123},  {"", "", "", 0},
        {"ONE", "ONE", "", 0},         {std::string(140, 'W'), std::string(128, 'W'), "", 0}};
    for (const Case& c : cases) {
        InputLine = c.line;
        next_word();
        EXPECT_EQ(CurrentWord, c.word) << c.line;
        EXPECT_EQ(InputLine, c.rest) << c.line;
        EXPECT_EQ(CurrentWordValue, c.value) << c.line;
    }
}

}  // namespace
