/*
 * Checks the trimming, padding, replacing and path joining of length-limited strings, and a switch
 * read from the environment. Most limits are silent: a result that is too long is cut at the
 * right, never refused. The tables therefore put cases just inside and just beyond each limit.
 */
#include "support/text_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(TextUtils, TrimAndUpcaseTouchOnlyWhatTheyShould) {
    // The explicit length of 12 is needed because the text contains a zero byte. Trimming removes
    // control characters as well as blanks, but only at the ends. The byte 0xE1 must survive,
    // although it is negative, and so below a blank, where char is signed.
    LString<20> text = std::string_view("\x01 \tab c\x7f\xe1 \x00\x20", 12);
    trim_right(text);
    trim_left(text);
    EXPECT_EQ(text, "ab c\x7f\xe1");
    upcase_text(text);
    EXPECT_EQ(text, "AB C\x7f\xe1");  // only a to z change
    LString<5> blanks = "   ";
    trim_right(blanks);
    EXPECT_TRUE(blanks.empty());
}

TEST(TextUtils, PadRightFillsOrCutsToTheWidth) {
    struct Case {
        std::string text;
        int width;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", 5, "abc  "},
        {"abcdef", 3, "abc"},
        {"abc", 3, "abc"},
        {"abc", 0, ""},
        {"abc", -4, ""},
        {"", 2, "  "},
        {"abc", 200, "abc" + std::string(77, ' ')},  // above 80 counts as 80
        {std::string(90, 'x'), 85, std::string(80, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pad_right(c.text, c.width), c.expected) << c.text << " " << c.width;
}

TEST(TextUtils, ReplaceAllStopsAfterTenFromTheStart) {
    struct Case {
        std::string text, pattern, replacement, expected;
    };
    // Each search starts again from the beginning, and ten replacements are the limit. That limit
    // is what ends the case of a replaced by aa: each round adds one letter, giving 1 + 10 = 11.
    const Case cases[] = {
        {std::string(12, 'a'), "a", "b", std::string(10, 'b') + "aa"},
        {"x@NAME@y@NAME@", "@NAME@", "Bo", "xBoyBo"},
        {"abc", "", "z", "abc"},  // an empty pattern is never found
        {"abc", "d", "z", "abc"},
        {"a", "a", "aa", std::string(11, 'a')},  // the replacement is searched again
        {"ab", "ab", "", ""},
    };
    for (const Case& c : cases) {
        LString<255> text = std::string_view(c.text);
        replace_all(text, c.pattern, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(TextUtils, ReplaceAllCutsTheGrowingTextTo255) {
    std::string start(250, '-');
    start += "ab";
    LString<255> text = std::string_view(start);
    // The result would need 250 + 65 + 1 characters, so five of the z remain and the b behind them
    // is lost.
    replace_all(text, "a", std::string(65, 'z'));
    EXPECT_EQ(text, std::string(250, '-').append(5, 'z'));
}

TEST(TextUtils, JoinPathAddsOneBackslashAndUpcases) {
    EXPECT_EQ(join_path("C:\\PCB", "users"), "C:\\PCB\\USERS");
    EXPECT_EQ(join_path("C:\\PCB\\", "x"), "C:\\PCB\\X");
    // An empty directory still gets the backslash, which turns the name into one at the root.
    EXPECT_EQ(join_path("", "name"), "\\NAME");
    // Paths are limited to 50 characters: 48, the backslash and the first letter of the name.
    EXPECT_EQ(join_path(std::string(48, 'd'), "abcdef"), std::string(48, 'D') + "\\A");
    // The three parts are joined as they are, with no backslash supplied, so the caller's
    // directory must end in one. The limit is again 50.
    EXPECT_EQ(join_three("c:\\pcb\\", "pcboard", ".dat"), "C:\\PCB\\PCBOARD.DAT");
    EXPECT_EQ(join_three(std::string(45, 'a'), "bbbb", "cc"), std::string(45, 'A') + "BBBBC");
}

TEST(TextUtils, EnvSwitchOnWantsExactlyOnInAnyCase) {
    struct Case {
        const char* value;
        bool on;
    };
    // The whole value has to match, so a trailing blank turns the switch off.
    const Case cases[] = {{"on", true},   {"oN", true}, {"ON", true},
                          {"ON ", false}, {"1", false}, {"", false}};
    for (const Case& c : cases) {
        setenv("REGTEST_SWITCH", c.value, 1);
        EXPECT_EQ(env_switch_on("REGTEST_SWITCH"), c.on) << '"' << c.value << '"';
    }
    // A variable that is not set counts as off.
    unsetenv("REGTEST_SWITCH");
    EXPECT_FALSE(env_switch_on("REGTEST_SWITCH"));
}
