#pragma once
// MbfDouble: an 8-byte Microsoft Binary Format double. Byte 7 is the exponent E (0 means
// zero), bit 7 of byte 6 the sign, the other bits the fraction below an implied leading 1:
// value = +-1.f * 2^(E - 129). The programs work with a 6-byte real of the same exponent
// and sign rules and 39 fraction bits, so bytes 0 and 1 are written as zero and ignored.
#include <array>
#include <cstdint>

using MbfDouble = std::array<std::uint8_t, 8>;

// The working real: exponent byte, then five bytes of fraction and sign (bytes 2-6 of the
// MbfDouble, lowest first).
struct WorkingReal {
    std::uint8_t exponent = 0;
    std::array<std::uint8_t, 5> mantissa{};
};

WorkingReal mbf_to_working(const MbfDouble& amount);  // bytes 0 and 1 dropped
MbfDouble working_to_mbf(const WorkingReal& value);   // bytes 0 and 1 zero

// Conversions between the working real and the host's double (rounded to 39 bits).
double working_to_double(const WorkingReal& value);
WorkingReal double_to_working(double value);

// Convenience: the value of an amount, and an amount holding a value.
double mbf_double_value(const MbfDouble& amount);
MbfDouble mbf_double_from(double value);
