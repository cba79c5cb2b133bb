#pragma once
// The door's text files on DOS handles: a 128-byte buffer per file, lines ended by CR LF
// on output, and CR, LF or CR LF taken as a line end on input (a Ctrl-Z ends the file).
//
// Every operation returns its I/O result: 0, or the number of the failure (the DOS error
// code where DOS gave one). An unchecked caller tests it; a checked caller hands it to
// io_check, which turns a failure into a run-time error with that number.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/lstring.h"

enum class TextMode : std::uint8_t { Closed, Input, Output };

constexpr std::size_t TextBufferSize = 128;
constexpr std::size_t TextNameField = 80;
constexpr std::size_t TextNameMax = 64;

struct TextFile {
    std::int16_t Handle = -1;
    TextMode Mode = TextMode::Closed;
    bool Appending = false;  // opened by append_text: each line goes out in one write
    bool OverCtrlZ = false;  // the next appended write goes over the file's Ctrl-Z mark
    std::uint16_t BufPos = 0;
    std::uint16_t BufEnd = 0;
    std::array<std::uint8_t, TextBufferSize> Buffer{};
    std::array<char, TextNameField> Name{};  // zero-terminated, at most 64 characters

    std::string_view name() const;
};

// I/O results of the runtime's own (no DOS error behind them).
namespace io_result {
constexpr std::uint16_t Ok = 0;
constexpr std::uint16_t DiskWriteError = 101;  // a short write: DOS reports no error for it
constexpr std::uint16_t FileNotOpen = 103;
constexpr std::uint16_t NotOpenForInput = 104;
constexpr std::uint16_t NotOpenForOutput = 105;
}  // namespace io_result

// Binds the record to a name (cut to 64 characters); the file stays closed.
void assign_text(TextFile& file, std::string_view name);

[[nodiscard]] std::uint16_t reset_text(TextFile& file);    // open for reading
[[nodiscard]] std::uint16_t rewrite_text(TextFile& file);  // create or truncate, for writing
// Open for writing at the end, before the first Ctrl-Z of the last 128-byte block, or
// create the file when it cannot be opened.
[[nodiscard]] std::uint16_t append_text(TextFile& file);
// Writes what is buffered and closes; the record stays bound to its name.
[[nodiscard]] std::uint16_t close_text(TextFile& file);

// The next line without its line end; characters beyond max are skipped. At the end of
// the file the line is empty.
[[nodiscard]] std::uint16_t read_text_line(TextFile& file, LString<255>& line,
                                           std::size_t max = 255);
// The next character as it stands in the file, line ends included (26 at the end).
[[nodiscard]] std::uint16_t read_text_char(TextFile& file, std::uint8_t& ch);
// True at the end of the file or on a Ctrl-Z; a read error counts as the end and leaves
// its number in text_io_result.
bool text_eof(TextFile& file);

[[nodiscard]] std::uint16_t write_text(TextFile& file, std::string_view text);
[[nodiscard]] std::uint16_t write_text_line(TextFile& file, std::string_view text);

// Writes lines (each ended by CR LF) as one piece at the text end as it stands at that
// moment, with the file locked meanwhile, so that nothing another node appends to a
// shared file lands inside them and they follow everything appended before. A failed or
// short write is undone: the file keeps the block whole or not at all, and its old end
// (a Ctrl-Z mark included).
[[nodiscard]] std::uint16_t write_text_block(TextFile& file, std::string_view lines);
// Adds one line and its CR LF to the lines of a block.
void add_text_line(std::string& lines, std::string_view text);

// The I/O result of the last text-file operation.
std::uint16_t text_io_result();

// A checked operation: a failure ends the program as a run-time error numbered by it.
void io_check(std::uint16_t result);
