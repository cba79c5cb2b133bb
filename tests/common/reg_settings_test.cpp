/*
 * Checks the default settings and the record accessors against raw bytes of the image, so that a
 * getter and a setter sharing one mistake cannot hide it.
 */
#include "common/reg_settings.h"

#include <gtest/gtest.h>

#include "tests/common/default_record.h"

TEST(DefaultSettings, EverySignificantByteFollowsTheLayout) {
    RegSettings s = default_settings();
    EXPECT_EQ(default_record::first_difference(default_record::build(), s.image()), "");
}

TEST(DefaultSettings, ConferenceStringsMarkMainBoardAndFirstConferences) {
    RegSettings s = default_settings();
    // Position n of the string sets bit n, and blanks set none: "XX" gives 1 + 2 = 3, and "XXX"
    // gives 7.
    EXPECT_EQ(conf_string_to_flags(s.user_conf()), (ConfFlags{0x03, 0, 0, 0, 0}));
    EXPECT_EQ(conf_string_to_flags(s.sysop_conf()), (ConfFlags{0x07, 0, 0, 0, 0}));
}

TEST(BlankQuestion, OnlyTheExactWordIsUnused) {
    EXPECT_TRUE(is_blank_question("Blank"));
    for (std::string_view text : {"blank", " Blank", "Blank ", "BLANK", "", "Blanks"}) {
        EXPECT_FALSE(is_blank_question(text)) << '"' << text << '"';
    }
}

TEST(RegSettingsRecord, ShorterTextKeepsTheOldTailAndReadsOnlyItsLength) {
    RegSettings s = default_settings();
    s.set_question(0, "Age?");
    // The count sits at this offset and the text starts one byte later, so the four new letters
    // end at at + 4.
    const std::size_t at = RegSettings::question_offset(0);
    EXPECT_EQ(s.image()[at], 4);
    EXPECT_EQ(s.image()[at + 5], ' ');  // "What is your REAL name?" from byte 5 on stays
    EXPECT_EQ(s.question(0), "Age?");
}

TEST(RegSettingsRecord, CountsAreLittleEndianSigned) {
    RegSettings s;
    s.set_file_credits(-25536);
    s.set_file_debits(0x1234);
    // -25536 is 65536 - 25536 = 40000 = 0x9C40 as an unsigned word, low byte first.
    EXPECT_EQ(s.image()[86], 0x40);
    EXPECT_EQ(s.image()[87], 0x9C);
    EXPECT_EQ(s.image()[88], 0x34);
    EXPECT_EQ(s.image()[89], 0x12);
    EXPECT_EQ(s.file_credits(), -25536);
}
