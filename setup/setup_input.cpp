#include "setup/setup_input.h"

#include <optional>
#include <string_view>

#include "platform/console/crt.h"
#include "setup/number_text.h"
#include "setup/setup_screen.h"

namespace {

constexpr std::size_t WordLength = 32;

std::string_view first_word(std::string_view line) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    std::string_view word = line.substr(start, line.find(' ', start) - start);
    return word.substr(0, WordLength);
}

// Blanks the rows from where the line was typed to the bottom of the screen, so the
// number is asked for again on the same row. When the line's Enter scrolled the window,
// the row it was typed on has moved up with it.
void wipe_typed_line(pc::CrtPosition start, std::size_t length) {
    int expected_row = start.row + static_cast<int>((start.column - 1 + length) / 80) + 1;
    start.row -= expected_row - pc::crt_where().row;
    if (start.row < 1) start = {1, 1};
    pc::crt_goto(start.column, start.row);
    pc::crt_clear_to_eol();
    for (int row = start.row + 1; row <= SetupRows; ++row) {
        pc::crt_goto(1, row);
        pc::crt_clear_to_eol();
    }
    pc::crt_goto(start.column, start.row);
}

template <typename Number, typename Parse>
Number read_number(Parse parse) {
    for (;;) {
        pc::CrtPosition start = pc::crt_where();
        std::string line = pc::crt_read_line();
        std::string_view word = first_word(line);
        if (word.empty()) continue;  // the sysop types on, on the next row
        if (std::optional<Number> number = parse(word)) return *number;
        wipe_typed_line(start, line.size());
    }
}

}  // namespace

char read_key() {
    for (;;) {
        std::uint8_t character = pc::crt_read_key();
        if (character != 0) return static_cast<char>(character);
        pc::crt_read_key();  // the scan code of an extended key
    }
}

std::string read_line(std::size_t max) {
    return pc::crt_read_line().substr(0, max);
}

std::int32_t read_whole_number() {
    return read_number<std::int32_t>(parse_whole_number);
}

WorkingReal read_amount() {
    return double_to_working(read_number<double>(parse_amount));
}
