#include "support/standard_output.h"

#include <string>

#include "platform/dos_files.h"

void write_standard_line(std::string_view text) {
    // One DOS write, so the line reaches the screen whole.
    std::string line(text);
    line += "\r\n";
    pc::dos_write(1, line.data(), static_cast<std::uint16_t>(line.size()));
}
