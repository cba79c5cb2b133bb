/*
 * Gives typed access to a record held as raw bytes. Numbers are put together and taken apart byte
 * by byte, so neither the host's byte order nor its alignment matters. Offsets are used as given:
 * offset plus width must stay within N.
 */
#pragma once
// Fixed-layout byte images (PCBOARD.SYS, USERS records) with fields at fixed offsets.
// Texts are fixed-width and blank-padded without a length byte; numbers little-endian.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/mbf_double.h"

struct Field {
    std::size_t offset;
    std::size_t size;
};

template <std::size_t N>
struct ByteImage {
    std::array<std::uint8_t, N> bytes{};

    // A view into the image, padding blanks included; it shows later changes and must not outlive
    // the image.
    std::string_view text(Field f) const {
        return {reinterpret_cast<const char*>(bytes.data() + f.offset), f.size};
    }
    // Cut to the field's width and padded with blanks.
    void set_text(Field f, std::string_view value) {
        // In a field of 5, "AB" is stored with three blanks after it and "ABCDEFG" as "ABCDE".
        std::size_t n = std::min(value.size(), f.size);
        std::copy_n(value.data(), n, bytes.begin() + f.offset);
        std::fill_n(bytes.begin() + f.offset + n, f.size - n, ' ');
    }
    std::uint8_t u8(std::size_t at) const { return bytes[at]; }
    void set_u8(std::size_t at, std::uint8_t v) { bytes[at] = v; }
    std::uint16_t u16(std::size_t at) const {
        // Low byte first: 0x34 followed by 0x12 reads as 0x1234.
        return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    void set_u16(std::size_t at, std::uint16_t v) {
        bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void set_i16(std::size_t at, std::int16_t v) { set_u16(at, static_cast<std::uint16_t>(v)); }
    MbfDouble mbf(std::size_t at) const {
        MbfDouble m;
        std::copy_n(bytes.begin() + at, 8, m.begin());
        return m;
    }
    void set_mbf(std::size_t at, const MbfDouble& m) {
        std::copy(m.begin(), m.end(), bytes.begin() + at);
    }
};
