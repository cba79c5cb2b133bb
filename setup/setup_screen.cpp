/*
 * Paints the setup screens at absolute positions. Each full screen starts from show_header, then
 * narrows the output region to row 6 and below, which keeps the credits out of later clearing.
 * That region stays in force after the function returns.
 */
#include "setup/setup_screen.h"

#include "platform/console/crt.h"
#include "setup/setup_input.h"

namespace {
constexpr int TitleMs = 4000;
}

void clear_region(int top, int bottom) {
    pc::crt_window(top, bottom);
    pc::crt_clear();
}

void write_at(int column, int row, std::string_view text) {
    pc::crt_goto(column, row);
    pc::crt_write(text);
}

void show_header() {
    // Widens the region to all 25 rows first: the screen before may have left it at rows 6 to 25,
    // and its credits would not be cleared.
    clear_region(1, SetupRows);
    write_at(16, 2, "TVN Registration: caller registration door for PCBoard");
    write_at(29, 3, "Sysop setup of TVNREGIS.DAT");
    write_at(9, 4, "Support: see the README that comes with the door for help and updates");
}

void show_title() {
    show_header();
    clear_region(6, SetupRows);
    write_at(2, 6, "TVN Registration, an online registration door for PCBoard 14.x - setup");
    write_at(10, 8, "Sysop Definable Questions, Security, Conference Registration");
    write_at(3, 10, "Up to 50 user questions, and 25 system Operator Questions can be defined.");
    write_at(19, 12, "TVN Registration Setup Program version 2.2");
    pc::crt_delay(TitleMs);
}

void ask_log_answers(RegSettings& settings) {
    show_header();
    clear_region(6, SetupRows);
    write_at(15, 7, "Do you want to write answers to the callers log? Y/N");
    // Any other key is passed over without a message; either case is stored as a capital.
    for (;;) {
        char key = read_key();
        if (key == 'Y' || key == 'y') return settings.set_log_answers('Y');
        if (key == 'N' || key == 'n') return settings.set_log_answers('N');
    }
}
