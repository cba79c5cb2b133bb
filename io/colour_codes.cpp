/*
 * Builds the caller's ANSI sequences and remembers the colour handed out last. The show calls and
 * reset_colour go through colour_code, which makes a sequence from a ColourTable entry, or gives
 * an empty text when LastColour already holds that sequence. init_colour_codes sets both;
 * load_colour_file can then replace entries 1 to 8.
 */
#include "io/colour_codes.h"

#include <string>

#include "io/output_path.h"
#include "io/text_file.h"
#include "support/dos_file_calls.h"
#include "support/session_state.h"

std::array<LString<8>, 9> ColourTable;
LString<8> LastColour;

namespace {

// The order is that of ColourTable and of the lines in a colour file. Normal has no line there:
// loading runs from Red to Plain.
enum Colour : std::size_t { Normal = 0, Red, Green, Yellow, Blue, Magenta, Cyan, White, Plain };

constexpr std::array<std::string_view, 9> Defaults{"0",    "1;31", "1;32", "1;33", "1;34",
                                                   "1;35", "1;36", "1;37", "0"};

void show(Colour colour, std::string_view text) {
    display(colour_code(colour));
    display_macro(text);
}

}  // namespace

void init_colour_codes() {
    for (std::size_t i = 0; i < ColourTable.size(); ++i) ColourTable[i] = Defaults[i];
    // Matches no sequence, so the first request is never taken for a repeat.
    LastColour = "none";
}

void ansi_goto(std::uint8_t column, std::uint8_t row) {
    // The row goes out first: column 5, row 12 gives ESC[12;5f.
    display("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "f");
}

void ansi_clear_screen() {
    display("\x1b[2J");
}
void ansi_clear_eol() {
    display("\x1b[K");
}

LString<20> colour_code(std::size_t index) {
    LString<20> code;
    if (AnsiCaller) {
        code = "\x1b[";
        code += ColourTable[index];
        code += "m";
    }
    // A code longer than LastColour holds never matches it and goes out every time.
    if (code.view() == LastColour.view()) return "";
    // From here on the code counts as sent, so whoever asks for it must display it. Whole
    // sequences are compared, not indexes: with the default table, code_normal straight after
    // reset_colour gives nothing, as both make ESC[0m.
    LastColour = code.view();
    return code;
}

LString<20> code_red() {
    return colour_code(Red);
}
LString<20> code_green() {
    return colour_code(Green);
}
LString<20> code_yellow() {
    return colour_code(Yellow);
}
LString<20> code_magenta() {
    return colour_code(Magenta);
}
LString<20> code_cyan() {
    return colour_code(Cyan);
}
LString<20> code_white() {
    return colour_code(White);
}
LString<20> code_normal() {
    return colour_code(Plain);
}

void show_red(std::string_view text) {
    show(Red, text);
}
void show_green(std::string_view text) {
    show(Green, text);
}
void show_yellow(std::string_view text) {
    show(Yellow, text);
}
void show_magenta(std::string_view text) {
    show(Magenta, text);
}
void show_cyan(std::string_view text) {
    show(Cyan, text);
}
void show_white(std::string_view text) {
    show(White, text);
}

void reset_colour() {
    display(colour_code(Normal));
}

void load_colour_file(std::string_view name) {
    if (!file_exists(name)) return;
    TextFile file;
    assign_text(file, name);
    // An unreadable file reads as one that ends at once: empty entries. Nothing is
    // reported, so the read results go unused.
    bool opened = reset_text(file) == io_result::Ok;
    LString<255> line;
    if (opened) static_cast<void>(read_text_line(file, line));  // the sysop's title line
    for (std::size_t i = Red; i <= Plain; ++i) {
        // Emptied each round, so that without an open file the entry is cleared and does not keep
        // its old value.
        line = "";
        if (opened) static_cast<void>(read_text_line(file, line, ColourTable[i].capacity));
        ColourTable[i] = line.view();
    }
    if (opened) static_cast<void>(close_text(file));
}
