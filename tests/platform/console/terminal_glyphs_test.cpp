// The PC glyphs on a terminal of any character set: the ASCII look-alike of every glyph,
// and the choice between a glyph and its look-alike that the locale makes.
#include "platform/console/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/console/cp437.h"
#include "tests/platform/console/latin1_locale.h"

namespace {

TEST(Cp437LookAlikes, EveryGlyphHasAPrintableOneAndAsciiIsItself) {
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        const char look_alike = pc::cp437_to_ascii(static_cast<std::uint8_t>(c));
        EXPECT_GE(look_alike, 0x20);
        EXPECT_LT(look_alike, 0x7F);
        if (c >= 0x20 && c < 0x7F) {
            EXPECT_EQ(look_alike, c);
        }
    }
}

// Lines and corners of every box, single and double, by their Unicode block.
TEST(Cp437LookAlikes, BoxesAreLinesAndCornersShadesAndBlocksAreHashes) {
    for (int c = 0; c < 256; ++c) {
        const auto pc = static_cast<std::uint8_t>(c);
        const char32_t glyph = pc::cp437_to_unicode(pc);
        SCOPED_TRACE(testing::Message() << std::hex << c << " U+" << static_cast<int>(glyph));
        if (glyph >= 0x2500 && glyph < 0x2580) {
            const char line = glyph == U'\u2500' || glyph == U'\u2550'   ? '-'
                              : glyph == U'\u2502' || glyph == U'\u2551' ? '|'
                                                                         : '+';
            EXPECT_EQ(pc::cp437_to_ascii(pc), line);
        } else if ((glyph >= 0x2580 && glyph < 0x25A0) || glyph == U'\u25A0') {
            EXPECT_EQ(pc::cp437_to_ascii(pc), '#');
        }
    }
}

TEST(Cp437LookAlikes, ArrowsPointAndLettersLoseTheirAccents) {
    const struct {
        std::uint8_t pc;
        char look_alike;
    } cases[] = {
        {0x18, '^'}, {0x19, 'v'}, {0x1A, '>'}, {0x1B, '<'},  // arrows
        {0x1E, '^'}, {0x1F, 'v'}, {0x10, '>'}, {0x11, '<'},  // triangles
        {0x80, 'C'}, {0x82, 'e'}, {0x85, 'a'}, {0x8E, 'A'}, {0x94, 'o'}, {0x98, 'y'},
        {0x9A, 'U'}, {0xA4, 'n'}, {0xA5, 'N'}, {0x00, ' '}, {0xFF, ' '},  // the blanks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pc));
        EXPECT_EQ(pc::cp437_to_ascii(c.pc), c.look_alike);
    }
}

class TerminalGlyphs : public testing::Test {
  protected:
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
    static void choose(const char* locale) {
        ASSERT_NE(std::setlocale(LC_CTYPE, locale), nullptr) << locale;
        pc::choose_terminal_glyphs();
    }
};

// Under UTF-8 every glyph is itself, under plain ASCII every one is its look-alike.
TEST_F(TerminalGlyphs, Utf8HasEveryGlyphAsciiOnlyTheLookAlikes) {
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "C.UTF-8" : "C");
        choose(utf8 ? "C.UTF-8" : "C");
        for (int c = 0; c < 256; ++c) {
            const auto pc = static_cast<std::uint8_t>(c);
            SCOPED_TRACE(c);
            const char look_alike = pc::cp437_to_ascii(pc);
            EXPECT_EQ(pc::terminal_glyph(pc),
                      utf8 ? static_cast<wchar_t>(pc::cp437_to_unicode(pc)) : look_alike);
            EXPECT_EQ(pc::terminal_glyph_bytes(pc),
                      utf8 ? pc::cp437_to_utf8(pc) : std::string(1, look_alike));
        }
    }
}

// A Latin-1 locale made for the test: its letters stay, what it lacks is a look-alike.
TEST_F(TerminalGlyphs, UnderLatin1TheLettersStayAndTheBoxesBecomeLookAlikes) {
    const Latin1Locale latin1;
    if (!latin1.made()) GTEST_SKIP() << "localedef could not make " << latin1.name();
    ASSERT_TRUE(latin1.set());
    pc::choose_terminal_glyphs();
    const struct {
        std::uint8_t pc;
        wchar_t glyph;
        const char* bytes;
    } cases[] = {
        {0x82, L'\u00E9', "\xE9"}, {0xE1, L'\u00DF', "\xDF"}, {0xF8, L'\u00B0', "\xB0"},
        {0xC9, L'+', "+"},         {0xB1, L'#', "#"},         {0x9E, L'P', "P"},  // not in Latin-1
        {0x41, L'A', "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pc));
        EXPECT_EQ(pc::terminal_glyph(c.pc), c.glyph);
        EXPECT_EQ(pc::terminal_glyph_bytes(c.pc), c.bytes);
    }
}

}  // namespace
