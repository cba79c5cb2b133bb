// What the sysop types, by the terminal's locale, as PC characters: one each, a character
// split across reads whole in the second, one with no PC form refused.
#include "platform/console/terminal_typing.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <string_view>

#include "tests/platform/console/latin1_locale.h"

namespace {

struct Typed {
    std::string pc;
    std::size_t refused = 0;
};

// Typed in two reads, cut at every place.
Typed typed_in_two(std::string_view bytes) {
    Typed first;
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        pc::TerminalTyping typing;
        typing.choose();
        Typed got;
        for (std::string_view piece : {bytes.substr(0, cut), bytes.substr(cut)}) {
            got.refused += typing.decode(
                {reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()}, got.pc);
        }
        if (cut == 0) first = got;
        EXPECT_EQ(got.pc, first.pc) << "cut at " << cut;
        EXPECT_EQ(got.refused, first.refused) << "cut at " << cut;
    }
    return first;
}

class TerminalTyping : public testing::Test {
  protected:
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_F(TerminalTyping, Utf8IsOnePcCharacterEachAndOneWithoutAPcFormIsRefused) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    const Typed typed = typed_in_two("Caf\xC3\xA9 \xC2\xBD \xE2\x96\x88\xE2\x82\xAC\x1B[A\xFF");
    EXPECT_EQ(typed.pc, "Caf\x82 \xAB \xDB\x1B[A");  // the euro refused, the stray FF dropped
    EXPECT_EQ(typed.refused, 1u);
}

TEST_F(TerminalTyping, Latin1IsDecodedByTheLocale) {
    const Latin1Locale latin1;
    if (!latin1.made()) GTEST_SKIP() << "localedef could not make " << latin1.name();
    ASSERT_TRUE(latin1.set());
    const Typed typed = typed_in_two("Caf\xE9 \xBD \xA4");  // the currency sign has no PC form
    EXPECT_EQ(typed.pc, "Caf\x82 \xAB ");
    EXPECT_EQ(typed.refused, 1u);
}

TEST_F(TerminalTyping, PlainAsciiKeepsEveryByteAsAPcKey) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    EXPECT_EQ(typed_in_two("a\x82\xDB").pc, "a\x82\xDB");
}

}  // namespace
