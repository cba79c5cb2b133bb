#include "support/standard_output.h"

#include <string>

#include "platform/dos/dos_files.h"

namespace {
StandardOutput Redirected = nullptr;
}  // namespace

void redirect_standard_output(StandardOutput writer) {
    Redirected = writer;
}

void write_standard_line(std::string_view text) {
    // One write, so the line reaches the screen whole.
    std::string line(text);
    line += "\r\n";
    if (Redirected != nullptr) {
        Redirected(line);
        return;
    }
    pc::dos_write(1, line.data(), static_cast<std::uint16_t>(line.size()));
}
