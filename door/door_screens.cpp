/*
 * Draws the door's opening and closing screens, each in two forms chosen by graphics_caller(). A
 * graphics caller gets coloured texts placed by column and row; the others get the same texts as
 * plain lines, top to bottom, with leading blanks in place of the column. A new text therefore has
 * to be added to both branches.
 */
#include <string>

#include "door/main_sequence.h"
#include "io/colour_codes.h"
#include "io/output_path.h"
#include "support/session_state.h"

namespace {

// The escape has to stay last in the literal: a hex digit typed right after it would be taken as
// part of it.
constexpr std::string_view Title = "The TVN Online Registration Door 1.8\xE1";
constexpr std::string_view Thanks = "Thanks for using the TVN Online Registration Door 1.8\xE1";
constexpr std::string_view Features = "Sysop Definable Questions / Registrations Online";
constexpr std::string_view Returning = "Returning to system .... Please wait";

// What the door is, in place of a maker's name.
constexpr std::string_view DoorLine = "A caller registration door";
constexpr std::string_view BoardLine = "for PCBoard bulletin boards";
constexpr std::string_view AnswersLine = "Your answers go to the sysop";
constexpr std::string_view UpgradeLine = "Registered callers get more access";

// Any value other than a capital 'Y' selects the plain form.
bool graphics_caller() {
    return PcboardSys.u8(pcbsys::Graphics) == 'Y';
}

// The colour is sent before the move, and nothing here resets it afterwards, so each call names
// its own.
void show_at(std::string_view colour, std::uint8_t column, std::uint8_t row,
             std::string_view text) {
    display(colour);
    ansi_goto(column, row);
    display(text);
}

// The count must not be negative, since the cast would turn it into a huge length.
std::string indented(int blanks, std::string_view text) {
    return std::string(static_cast<std::size_t>(blanks), ' ') + std::string(text);
}

}  // namespace

void show_opening_screen() {
    if (graphics_caller()) {
        ansi_clear_screen();
        show_at(code_cyan(), 22, 2, DoorLine);
        show_at(code_white(), 21, 3, Title);
        show_at(code_yellow(), 29, 5, BoardLine);
        show_at(code_green(), 16, 7, Features);
        show_at(code_red(), 18, 8, AnswersLine);
        show_at(code_white(), 20, 9, UpgradeLine);
        return;
    }
    newline();
    display_line(indented(22, DoorLine));
    display_line(indented(21, Title));
    newline();
    display_line(indented(25, BoardLine));
    newline();
    display_line(indented(16, Features));
    display_line(indented(18, AnswersLine));
    display_line(indented(20, UpgradeLine));
    newline();
}

void show_closing_screen() {
    // Cleared for both kinds of caller, while the opening screen is cleared only for graphics
    // callers.
    ansi_clear_screen();
    if (graphics_caller()) {
        show_at(code_red(), 13, 3, Thanks);
        show_at(code_cyan(), 20, 4, DoorLine);
        show_at(code_yellow(), 20, 6, BoardLine);
        show_at(code_white(), 22, 10, Returning);
        return;
    }
    newline();
    display_line(indented(13, Thanks));
    display_line(indented(20, DoorLine));
    display_line(indented(20, BoardLine));
    display_line(indented(22, Returning));
    newline();
    newline();
}
