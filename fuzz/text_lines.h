#pragma once
// The lines of a text file as the door's text-file driver reads them, from its description:
// CR, LF and CR LF each end a line; a Ctrl-Z, or the end of the file, ends the file, and
// every line from there on is empty; the characters of a line beyond max are skipped.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> text_lines(std::string_view file, std::size_t count,
                                           std::size_t max) {
    constexpr char CtrlZ = 26;
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (lines.size() < count) {
        std::string line;
        while (at < file.size() && file[at] != CtrlZ) {
            const char c = file[at++];
            if (c == '\n') break;
            if (c == '\r') {
                if (at < file.size() && file[at] == '\n') ++at;
                break;
            }
            if (line.size() < max) line += c;
        }
        lines.push_back(line);
    }
    return lines;
}
