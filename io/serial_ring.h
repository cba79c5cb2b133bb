#pragma once
// A 3000-byte ring of the serial driver. Indices run from 1 to 3000 and wrap to 1: "in" is
// where the next byte goes, "out" the next byte to take.
#include <array>
#include <cstdint>

struct SerialRing {
    static constexpr std::uint16_t Size = 3000;

    std::array<std::uint8_t, Size> bytes{};
    std::uint16_t in = 1;
    std::uint16_t out = 1;
    std::uint16_t count = 0;

    bool full() const { return count >= Size; }
    void clear() {
        in = 1;
        out = 1;
        count = 0;
    }
    // Callers check full() first.
    void put(std::uint8_t b) {
        bytes[in - 1] = b;
        ++count;
        in = next(in);
    }
    // Callers check count first.
    std::uint8_t take() {
        const std::uint8_t b = bytes[out - 1];
        --count;
        out = next(out);
        return b;
    }

  private:
    static std::uint16_t next(std::uint16_t i) { return i == Size ? 1 : i + 1; }
};
