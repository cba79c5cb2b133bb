#include "io/text_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dos/program.h"
#include "support/dos_file_calls.h"
#include "support/whole_writes.h"

namespace {

constexpr std::uint8_t CtrlZ = 26;
constexpr std::uint8_t Cr = 13;
constexpr std::uint8_t Lf = 10;
constexpr std::uint8_t ReadOnly = 0;
constexpr std::uint8_t ReadWrite = 2;

std::uint16_t LastResult = 0;

// Whether the handle stands before the file's end (over old padding still to be covered).
bool before_end(std::int16_t handle) {
    handle_seek(handle, 0, 0, 1);
    const std::uint32_t at = handle_position();
    handle_seek(handle, 0, 0, 2);
    const bool before = at < handle_position();
    if (before) handle_seek_to(handle, at);
    return before;
}

// Stands the handle on the first Ctrl-Z of the last 128-byte block, or at the end, and
// keeps what stands from there on (the mark and its padding, at most a block), so that a
// write there that fails can give it back. The mark is the byte found there, not the one
// the search saw, since another node may have appended meanwhile and moved the end.
OldBytes start_at_text_end(TextFile& file) {
    handle_seek_text_end(file.Handle);
    OldBytes end = keep_old_bytes(file.Handle, handle_position(), TextBufferSize);
    file.OverCtrlZ = !end.bytes.empty() && end.bytes.front() == CtrlZ;
    return end;
}

std::uint16_t done(std::uint16_t result) {
    LastResult = result;
    return result;
}

std::uint16_t dos_failure() {
    std::uint16_t code = last_dos_error();
    return code != 0 ? code : io_result::DiskWriteError;
}

// One DOS write of bytes (a line is far below the largest count); a short write is a
// failure. An appended file writes at the end of the file as it stands at each write, so
// that what other nodes appended meanwhile survives; but from a Ctrl-Z mark on, writes go
// on where the last one ended until they have covered the old padding, so that none of it
// is left inside the new text, where DOS readers would stop.
std::uint16_t put_bytes(TextFile& file, const std::uint8_t* bytes, std::size_t count) {
    constexpr std::size_t Largest = 0xFFFF;
    std::uint16_t result = io_result::Ok;
    while (count > 0 && result == io_result::Ok) {
        std::size_t n = std::min(count, Largest);
        if (file.Appending && !file.OverCtrlZ) handle_seek(file.Handle, 0, 0, 2);
        handle_write(file.Handle, bytes, static_cast<std::uint16_t>(n));
        if (short_write()) result = dos_failure();
        if (file.OverCtrlZ) file.OverCtrlZ = before_end(file.Handle);
        bytes += n;
        count -= n;
    }
    return result;
}

std::uint16_t flush_buffer(TextFile& file) {
    std::uint16_t result = put_bytes(file, file.Buffer.data(), file.BufPos);
    file.BufPos = 0;
    return result;
}

// Refills an empty input buffer; false at the end of the file or on a read error.
bool fill(TextFile& file) {
    if (file.BufPos < file.BufEnd) return true;
    std::int32_t n = handle_read(file.Handle, file.Buffer.data(), TextBufferSize);
    file.BufPos = 0;
    file.BufEnd = n > 0 ? static_cast<std::uint16_t>(n) : 0;
    if (n < 0) LastResult = dos_failure();
    return n > 0;
}

// The next byte without taking it; CtrlZ at the end of the file.
std::uint8_t peek(TextFile& file) {
    return fill(file) ? file.Buffer[file.BufPos] : CtrlZ;
}

std::uint16_t open_as(TextFile& file, TextMode mode, bool appending) {
    if (file.Mode != TextMode::Closed) static_cast<void>(close_text(file));
    file.OverCtrlZ = false;
    std::string_view name = file.name();
    if (mode == TextMode::Input) {
        file.Handle = handle_open(name, ReadOnly);
    } else if (appending) {
        file.Handle = handle_open(name, ReadWrite);
        // Only a missing file is created: one that another node held through every retry
        // would be emptied by a create the moment it lets go. Another node may create it
        // at the same moment, so whoever comes second opens what the first made.
        if (file.Handle < 0 && last_dos_error() == pc::dos_error::FileNotFound) {
            file.Handle = handle_open_or_create(name);
        }
        if (file.Handle >= 0) static_cast<void>(start_at_text_end(file));
    } else {
        file.Handle = handle_create(name);
    }
    file.BufPos = 0;
    file.BufEnd = 0;
    if (file.Handle < 0) {
        std::uint16_t code = last_dos_error();
        return done(code != 0 ? code : pc::dos_error::FileNotFound);
    }
    file.Mode = mode;
    file.Appending = appending;
    return done(io_result::Ok);
}

std::uint16_t check_mode(const TextFile& file, TextMode wanted) {
    if (file.Mode == wanted) return io_result::Ok;
    if (file.Mode == TextMode::Closed) return io_result::FileNotOpen;
    return wanted == TextMode::Input ? io_result::NotOpenForInput : io_result::NotOpenForOutput;
}

}  // namespace

std::string_view TextFile::name() const {
    return {Name.data(), std::strlen(Name.data())};
}

void assign_text(TextFile& file, std::string_view name) {
    file = TextFile{};
    std::copy_n(name.data(), std::min(name.size(), TextNameMax), file.Name.begin());
}

std::uint16_t reset_text(TextFile& file) {
    return open_as(file, TextMode::Input, false);
}
std::uint16_t rewrite_text(TextFile& file) {
    return open_as(file, TextMode::Output, false);
}
std::uint16_t append_text(TextFile& file) {
    return open_as(file, TextMode::Output, true);
}

std::uint16_t close_text(TextFile& file) {
    if (file.Mode == TextMode::Closed) return done(io_result::FileNotOpen);
    const bool written = file.Mode == TextMode::Output;
    std::uint16_t result = written ? flush_buffer(file) : io_result::Ok;
    handle_close(file.Handle);
    // The host may say only at the close that written bytes never reached the disk.
    if (written && result == io_result::Ok) result = last_dos_error();
    file.Handle = -1;
    file.Mode = TextMode::Closed;
    file.Appending = false;
    file.OverCtrlZ = false;
    file.BufPos = 0;
    file.BufEnd = 0;
    return done(result);
}

std::uint16_t read_text_line(TextFile& file, LString<255>& line, std::size_t max) {
    line = "";
    if (std::uint16_t bad = check_mode(file, TextMode::Input)) return done(bad);
    LastResult = io_result::Ok;
    max = std::min(max, line.capacity);
    for (;;) {
        std::uint8_t b = peek(file);
        if (b == CtrlZ) break;
        ++file.BufPos;
        if (b == Lf) break;
        if (b == Cr) {
            if (peek(file) == Lf) ++file.BufPos;
            break;
        }
        if (line.size() < max) line += static_cast<char>(b);
    }
    return LastResult;
}

std::uint16_t read_text_char(TextFile& file, std::uint8_t& ch) {
    ch = CtrlZ;
    if (std::uint16_t bad = check_mode(file, TextMode::Input)) return done(bad);
    LastResult = io_result::Ok;
    ch = peek(file);
    if (ch != CtrlZ) ++file.BufPos;
    return LastResult;
}

bool text_eof(TextFile& file) {
    if (std::uint16_t bad = check_mode(file, TextMode::Input)) {
        done(bad);
        return true;
    }
    LastResult = io_result::Ok;
    return peek(file) == CtrlZ;
}

std::uint16_t write_text(TextFile& file, std::string_view text) {
    if (std::uint16_t bad = check_mode(file, TextMode::Output)) return done(bad);
    std::uint16_t result = io_result::Ok;
    for (char c : text) {
        file.Buffer[file.BufPos++] = static_cast<std::uint8_t>(c);
        if (file.BufPos == TextBufferSize) {
            std::uint16_t r = flush_buffer(file);
            if (result == io_result::Ok) result = r;
        }
    }
    return done(result);
}

std::uint16_t write_text_line(TextFile& file, std::string_view text) {
    if (!file.Appending) {
        std::uint16_t result = write_text(file, text);
        std::uint16_t end = write_text(file, "\r\n");
        return done(result != io_result::Ok ? result : end);
    }
    if (std::uint16_t bad = check_mode(file, TextMode::Output)) return done(bad);
    // A shared file (caller log, answers file): the whole line in one write.
    std::string line(reinterpret_cast<const char*>(file.Buffer.data()), file.BufPos);
    line.append(text);
    line.append("\r\n");
    file.BufPos = 0;
    return done(put_bytes(file, reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
}

std::uint16_t write_text_block(TextFile& file, std::string_view lines) {
    if (std::uint16_t bad = check_mode(file, TextMode::Output)) return done(bad);
    std::string block(reinterpret_cast<const char*>(file.Buffer.data()), file.BufPos);
    block.append(lines);
    file.BufPos = 0;
    lock_for_writing(file.Handle);
    // The end as it stands now, under the lock: after every block another node has added.
    const OldBytes end = start_at_text_end(file);
    file.OverCtrlZ = true;  // one piece from here, over the mark if there is one
    std::uint16_t result =
        put_bytes(file, reinterpret_cast<const std::uint8_t*>(block.data()), block.size());
    // A block the disk did not take whole is taken out again while the lock still keeps the
    // other nodes off, so the next block follows the last whole one. Where even the old
    // mark will not go back, the file ends where the block began: its text whole.
    if (result != io_result::Ok && !put_back_old_bytes(file.Handle, end, block.size()))
        cut_file_at(file.Handle, end.offset);
    handle_unlock(file.Handle);
    return done(result);
}

void add_text_line(std::string& lines, std::string_view text) {
    lines.append(text);
    lines.append("\r\n");
}

std::uint16_t text_io_result() {
    return LastResult;
}

void io_check(std::uint16_t result) {
    if (result != io_result::Ok) pc::runtime_error(result);
}
