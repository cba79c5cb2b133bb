/*
 * Lets the operator check and retype two conference strings, one after the other. edit_string
 * works on its own copy and returns it once confirmed, and the caller then stores it, so the first
 * string is already set while the second is being edited.
 */
#include "setup/conference_editor.h"

#include <string_view>

#include "setup/setup_input.h"
#include "setup/setup_screen.h"

namespace {

constexpr std::string_view TensRuler = "0         1         2         3";
// Counts from 0, with M in the place of conference 0. Under both rulers, the character for 12 is
// in screen column 32, as rulers and string all start at column 20.
constexpr std::string_view UnitsRuler = "M123456789012345678901234567890123456789";

struct PassTexts {
    std::string_view heading;
    std::string_view current;
    std::string_view question;
    std::string_view enter;
};

void show_rulers(int first_row) {
    write_at(20, first_row, TensRuler);
    write_at(20, first_row + 1, UnitsRuler);
}

RegSettings::Conf edit_string(const PassTexts& t, RegSettings::Conf working) {
    show_header();
    clear_region(6, SetupRows);
    write_at(25, 7, t.heading);
    for (;;) {
        clear_region(10, SetupRows);
        write_at(25, 10, t.current);
        show_rulers(11);
        write_at(20, 13, working.view());
        write_at(16, 16, t.question);
        char key = read_key();
        if (key == 'Y' || key == 'y') return working;
        // Any key other than Y or N just draws the page again.
        if (key != 'N' && key != 'n') continue;
        clear_region(18, SetupRows);
        write_at(24, 19, t.enter);
        show_rulers(20);
        write_at(20, 22, "");
        // The typed line replaces the whole string, up to its capacity; nothing of the old one is
        // merged in.
        working = read_line(RegSettings::Conf::capacity);
        write_at(22, 24, "Conference String Correct Now Y/n ");
        key = read_key();
        // Any other answer starts over with the new text as the current string.
        if (key == 'Y' || key == 'y') return working;
    }
}

}  // namespace

void edit_conference_strings(RegSettings& s) {
    s.set_user_conf(edit_string(
        {"Editing User Conference String", "Current User Conference String",
         "Is this the correct User conference string y/N ", "Enter New User Conference String"},
        s.user_conf()));
    s.set_sysop_conf(edit_string(
        {"Editing SYSOP Conference String", "Current Sysop Conference String",
         "Is this the correct Sysop conference string y/N ", "Enter New Sysop Conference String"},
        s.sysop_conf()));
    clear_region(1, SetupRows);
}
