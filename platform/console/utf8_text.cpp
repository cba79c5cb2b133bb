#include "platform/console/utf8_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/console/cp437.h"

namespace pc {
namespace {

using Glyph = std::pair<char32_t, std::uint8_t>;

// The upper half of the PC character set, sorted by Unicode character.
const std::array<Glyph, 128>& upper_half_by_glyph() {
    static const std::array<Glyph, 128> table = [] {
        std::array<Glyph, 128> glyphs{};
        for (int i = 0; i < 128; ++i) {
            const auto pc = static_cast<std::uint8_t>(0x80 + i);
            glyphs[static_cast<std::size_t>(i)] = {cp437_to_unicode(pc), pc};
        }
        std::sort(glyphs.begin(), glyphs.end());
        return glyphs;
    }();
    return table;
}

// The smallest character each length may carry: anything less is an overlong form.
constexpr std::array<char32_t, 5> Smallest = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

std::optional<std::uint8_t> unicode_to_cp437(char32_t character) {
    if (character >= 0x20 && character < 0x7F) return static_cast<std::uint8_t>(character);
    const auto& glyphs = upper_half_by_glyph();
    const auto found = std::lower_bound(glyphs.begin(), glyphs.end(), Glyph{character, 0});
    if (found != glyphs.end() && found->first == character) return found->second;
    return std::nullopt;
}

void Utf8ToPc::finish(std::string& out) {
    const bool valid = character_ >= Smallest[static_cast<std::size_t>(length_)] &&
                       character_ <= 0x10FFFF && (character_ < 0xD800 || character_ > 0xDFFF);
    if (!valid) return;
    if (const auto pc = unicode_to_cp437(character_)) {
        out += static_cast<char>(*pc);
    } else {
        ++refused_;
    }
}

std::size_t Utf8ToPc::decode(std::span<const std::uint8_t> bytes, std::string& out) {
    refused_ = 0;
    for (const std::uint8_t byte : bytes) {
        if ((byte & 0xC0) == 0x80) {
            if (missing_ == 0) continue;  // a stray continuation byte
            character_ = character_ << 6 | (byte & 0x3F);
            if (--missing_ == 0) finish(out);
            continue;
        }
        missing_ = 0;  // a character cut short is dropped; this byte starts afresh
        if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else if (byte >= 0xC2 && byte <= 0xF4) {
            length_ = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            missing_ = length_ - 1;
            character_ = byte & (0x7F >> length_);
        }
    }
    return refused_;
}

void pc_to_utf8(std::span<const std::uint8_t> bytes, std::string& out) {
    for (const std::uint8_t byte : bytes) {
        // Below 80h, controls and ASCII alike are the same bytes in both.
        if (byte < 0x80)
            out += static_cast<char>(byte);
        else
            out += cp437_to_utf8(byte);
    }
}

}  // namespace pc
