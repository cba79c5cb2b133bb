#include "session/pcboard_dat.h"

namespace {

constexpr char CtrlZ = 26;

// The next byte of the file, or -1 at its end.
int next_byte(DatLineReader& reader) {
    if (reader.next == reader.filled) {
        if (reader.at_end) return -1;
        std::int32_t got = reader.refill(reader.buffer, reader.size);
        if (got <= 0) {
            reader.at_end = true;
            return -1;
        }
        reader.filled = static_cast<std::uint16_t>(got);
        reader.next = 0;
    }
    return reader.buffer[reader.next++];
}

}  // namespace

LString<255> read_dat_line(DatLineReader& reader) {
    LString<255> line;
    for (;;) {
        int c = next_byte(reader);
        if (c == '\n') return line;
        if (c == '\r') continue;
        if (c == -1 || c == CtrlZ) break;
        // A longer line keeps its first 255 characters; the rest of it is dropped.
        if (line.size() < line.capacity) line += static_cast<char>(c);
    }
    if (line.empty()) line = std::string_view(&CtrlZ, 1);
    return line;
}
