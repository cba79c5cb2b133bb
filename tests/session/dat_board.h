#pragma once
// A PCBOARD.DAT of 150 lines built by line number, and a line reader over bytes in memory.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>

#include "session/pcboard_dat.h"

// Lines not given hold "0"; the version line is a release 14 one.
inline std::string dat_text(std::map<int, std::string> lines, const std::string& end = "\r\n") {
    lines.try_emplace(1, "PCBoard version     14.5");
    std::string text;
    for (int n = 1; n <= 150; ++n) text += (lines.count(n) ? lines[n] : "0") + end;
    return text;
}

// Hands out the bytes chunk bytes at a time, so lines cross the buffer's refills.
struct MemoryDat {
    explicit MemoryDat(std::string bytes, std::uint16_t chunk = 7) : bytes_(std::move(bytes)) {
        reader.buffer = buffer_.data();
        reader.size = std::min<std::uint16_t>(chunk, DatBufferSize);
        reader.refill = [this](std::uint8_t* buffer, std::uint16_t size) {
            std::size_t n = std::min<std::size_t>(size, bytes_.size() - at_);
            std::memcpy(buffer, bytes_.data() + at_, n);
            at_ += n;
            return static_cast<std::int32_t>(n);
        };
    }
    MemoryDat(const MemoryDat&) = delete;
    MemoryDat& operator=(const MemoryDat&) = delete;

    DatLineReader reader;

  private:
    std::string bytes_;
    std::size_t at_ = 0;
    std::array<std::uint8_t, DatBufferSize> buffer_{};
};
