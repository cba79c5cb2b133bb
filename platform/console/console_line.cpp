/*
 * Builds a line key by key, echoing through the caller's function so that the screen follows each
 * change to the text.
 */
#include "platform/console/console_line.h"

#include "platform/console/keyboard.h"

namespace pc {
namespace {

constexpr std::uint8_t Backspace = 8;
constexpr std::uint8_t Enter = 13;
constexpr std::uint8_t Escape = 27;

void take_back(std::string& line, std::size_t count, void (*echo)(std::string_view)) {
    for (; count > 0 && !line.empty(); --count) {
        line.pop_back();
        // Step back, blank the character, step back again: a backspace alone only moves the
        // cursor.
        echo("\b \b");
    }
}

}  // namespace

std::string edit_console_line(std::size_t limit, void (*echo)(std::string_view)) {
    std::string line;
    for (;;) {
        // The low byte is the character; keys that give 0 there match no branch and are ignored.
        auto character = static_cast<std::uint8_t>(int16_read_key() & 0xFF);
        if (character == Enter) return line;
        if (character == Backspace) {
            take_back(line, 1, echo);
        } else if (character == Escape) {
            take_back(line, line.size(), echo);
        } else if (character >= 32 && character != 127 && line.size() < limit) {
            line += static_cast<char>(character);
            echo(line.substr(line.size() - 1));
        }
    }
}

}  // namespace pc
