#pragma once
// PCBOARD.DAT: PCBoard's configuration, one setting per line, known by its line number.
#include <cstdint>
#include <functional>
#include <string_view>

#include "common/lstring.h"

// Reads the file of the system directory into PcboardDat; a missing file is fatal.
void read_pcboard_dat();

// A line reader over a buffer that refill fills with up to size bytes (0 at the end, -1 on
// an error, which reads as the end).
struct DatLineReader {
    std::function<std::int32_t(std::uint8_t* buffer, std::uint16_t size)> refill;
    std::uint8_t* buffer = nullptr;
    std::uint16_t size = 0;
    std::uint16_t filled = 0;
    std::uint16_t next = 0;
    bool at_end = false;
};
constexpr std::uint16_t DatBufferSize = 8704;

// One line of at most 255 characters, the rest of a longer one dropped; CR is dropped, LF
// ends the line, Ctrl-Z ends the text.
// Nothing before the end of the file or a Ctrl-Z reads as the one-character text Ctrl-Z.
LString<255> read_dat_line(DatLineReader& reader);

// The values of the lines that feed other floors than the settings.
struct DatExtras {
    bool KnownVersion = false;  // characters 21-22 of the version line are "14"
    std::int16_t PortNumber = -1;
    LString<8> NormalColour;
};

// Reads lines 1 to 150 into PcboardDat, "#" lines passed over where the layout allows them.
DatExtras read_dat_settings(DatLineReader& reader);

// The value kinds of a line.
bool dat_flag(std::string_view line);
std::int16_t dat_number(std::string_view line);
