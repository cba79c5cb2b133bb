#include "common/mbf_double.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int FractionBits = 39;
constexpr std::uint64_t ImpliedOne = std::uint64_t{1} << FractionBits;
constexpr std::uint64_t FractionMask = ImpliedOne - 1;
constexpr std::uint8_t SignBit = 0x80;
// value = 1.f * 2^(E - ExponentBias), E from 1 to 255
constexpr int ExponentBias = 129;
constexpr int LargestExponent = 255;

WorkingReal make_working(bool negative, int exponent, std::uint64_t fraction) {
    WorkingReal w;
    w.exponent = static_cast<std::uint8_t>(exponent);
    for (std::size_t i = 0; i < w.mantissa.size(); ++i) {
        w.mantissa[i] = static_cast<std::uint8_t>(fraction >> (8 * i));
    }
    if (negative) w.mantissa[4] = static_cast<std::uint8_t>(w.mantissa[4] | SignBit);
    return w;
}

}  // namespace

WorkingReal mbf_to_working(const MbfDouble& amount) {
    WorkingReal w;
    w.exponent = amount[7];
    std::copy_n(amount.begin() + 2, w.mantissa.size(), w.mantissa.begin());
    return w;
}

MbfDouble working_to_mbf(const WorkingReal& value) {
    MbfDouble amount{};
    if (value.exponent == 0) return amount;  // zero, whatever the fraction bytes held
    std::copy(value.mantissa.begin(), value.mantissa.end(), amount.begin() + 2);
    amount[7] = value.exponent;
    return amount;
}

double working_to_double(const WorkingReal& value) {
    if (value.exponent == 0) return 0.0;
    std::uint64_t fraction = 0;
    for (std::size_t i = value.mantissa.size(); i-- > 0;)
        fraction = (fraction << 8) | value.mantissa[i];
    bool negative = (value.mantissa[4] & SignBit) != 0;
    double magnitude = std::ldexp(static_cast<double>(ImpliedOne | (fraction & FractionMask)),
                                  value.exponent - ExponentBias - FractionBits);
    return negative ? -magnitude : magnitude;
}

WorkingReal double_to_working(double value) {
    // Not a number has no real form; zero is the harmless choice.
    if (std::isnan(value) || value == 0.0) return {};
    bool negative = std::signbit(value);
    if (std::isinf(value)) return make_working(negative, LargestExponent, FractionMask);
    int binary_exponent = 0;
    double half_mantissa = std::frexp(std::fabs(value), &binary_exponent);  // [0.5, 1)
    // 40 significant bits, rounded to nearest (ties to even) as the FPU stores a real.
    auto significand = static_cast<std::uint64_t>(std::nearbyint(std::ldexp(half_mantissa, 40)));
    int exponent = binary_exponent + ExponentBias - 1;
    if (significand == (ImpliedOne << 1)) {  // rounding carried into the next power of two
        significand = ImpliedOne;
        ++exponent;
    }
    // Beyond the range of a real: too large saturates, too small is zero.
    if (exponent > LargestExponent) return make_working(negative, LargestExponent, FractionMask);
    if (exponent < 1) return {};
    return make_working(negative, exponent, significand & FractionMask);
}

double mbf_double_value(const MbfDouble& amount) {
    return working_to_double(mbf_to_working(amount));
}

MbfDouble mbf_double_from(double value) {
    return working_to_mbf(double_to_working(value));
}
