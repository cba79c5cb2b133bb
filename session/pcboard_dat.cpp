/*
 * Reads PCBOARD.DAT through a buffered line reader and turns its lines into flags and numbers.
 * read_pcboard_dat opens the file and lends the reader a handle and a buffer; read_dat_settings
 * draws the lines, and the few values kept outside PcboardDat are handed on afterwards. The
 * PCBOARD.SYS image must be filled first, because the seven-bit setting comes from it.
 */
#include "session/pcboard_dat.h"

#include <cstdint>
#include <string_view>

#include "io/colour_codes.h"
#include "io/serial_port.h"
#include "services/fatal_error.h"
#include "support/dos_file_calls.h"
#include "support/dos_memory.h"
#include "support/session_state.h"
#include "support/standard_output.h"
#include "support/text_utils.h"

namespace {

constexpr char CtrlZ = 26;

// The next byte of the file, or -1 at its end.
int next_byte(DatLineReader& reader) {
    // All buffered bytes are used up, so more must be read; once the end or an error is met,
    // at_end stops further reads.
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
    // The bytes are unsigned, so a value of 255 is not mistaken for the -1 of the end.
    return reader.buffer[reader.next++];
}

int digit_value(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (base == 16 && c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (base == 16 && c >= 'a' && c <= 'f') v = c - 'a' + 10;
    return v;
}

}  // namespace

void read_pcboard_dat() {
    LString<50> path = join_path(SystemDir, "PCBOARD.DAT");
    std::int16_t handle = handle_open(path, 0);
    if (handle == -1) cant_open();
    DatLineReader reader;
    reader.refill = [handle](std::uint8_t* buffer, std::uint16_t size) {
        return handle_read(handle, buffer, size);
    };
    dos_getmem(reader.buffer, DatBufferSize);
    reader.size = DatBufferSize;
    // Until the caller's record bears the file out (load_caller), the log's name is
    // not trusted.
    CallerLogTrusted = false;
    DatExtras extras = read_dat_settings(reader);
    // Handle and buffer may go only now, as the reader uses both until the last setting is read.
    handle_close(handle);
    dos_freemem(reader.buffer);

    if (!extras.KnownVersion)
        write_standard_line("Warning: not tested with this version of PCBoard!");
    PortNumber = extras.PortNumber;
    ColourTable[0] = extras.NormalColour;
    // Gives each node a log of its own: a name ending in CALLER becomes CALLER2 on node 2.
    if (PcboardDat.MultiNode)
        append_saved_text(PcboardDat.CallerLogName, saved_text_view(PcboardDat.NodeNumberText));
    SevenBitCaller = PcboardSys.u8(pcbsys::Graphics) == '7';
}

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
    // A blank line ended by LF has already returned as empty, so callers can tell an empty setting
    // from the end of the text.
    if (line.empty()) line = std::string_view(&CtrlZ, 1);
    return line;
}

bool dat_flag(std::string_view line) {
    // "-1" and "Y" are on; "0", "N" and an empty line are off.
    return !line.empty() && (line[0] == '-' || line[0] == 'Y');
}

std::int16_t dat_number(std::string_view line) {
    line = line.substr(0, 9);
    std::size_t at = 0;
    while (at < line.size() && line[at] == ' ') ++at;
    bool negative = false;
    if (at < line.size() && (line[at] == '-' || line[at] == '+')) negative = line[at++] == '-';
    int base = 10;
    // The sign comes before the '$': "-$10" is -16.
    if (at < line.size() && line[at] == '$') {
        base = 16;
        ++at;
    }
    if (at == line.size()) return 0;
    // At most nine characters, so the value fits; only its low 16 bits are kept.
    std::int64_t value = 0;
    for (; at < line.size(); ++at) {
        int d = digit_value(line[at], base);
        // One wrong character makes the whole value 0, so "12A" does not read as 12.
        if (d < 0) return 0;
        value = value * base + d;
    }
    if (negative) value = -value;
    // Larger values wrap: 40000 becomes -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}
