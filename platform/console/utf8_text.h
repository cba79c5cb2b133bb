#pragma once
// The PC character set on a host's UTF-8 text streams: what a UTF-8 caller or the sysop's
// terminal sends becomes PC characters, and PC characters go to a UTF-8 caller as glyphs.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pc {

// The PC character that shows a Unicode character, when there is one that is not a
// control: printable ASCII as itself, the rest among 80h-FFh.
std::optional<std::uint8_t> unicode_to_cp437(char32_t character);

// UTF-8 read piece by piece: a character split across two pieces is whole in the second.
// A character with no PC form is left out, for the reader to refuse; invalid UTF-8 (a stray
// or missing continuation byte, an overlong form, a surrogate, past U+10FFFF) is dropped.
class Utf8ToPc {
  public:
    // Appends the PC characters to out; returns how many characters had no PC form.
    std::size_t decode(std::span<const std::uint8_t> bytes, std::string& out);

  private:
    void finish(std::string& out);

    std::size_t refused_ = 0;
    char32_t character_ = 0;
    int missing_ = 0;  // continuation bytes still due
    int length_ = 0;   // bytes of the character being read
};

// PC characters as UTF-8 for a caller's terminal: controls (00h-1Fh, 7Fh) stay controls,
// every other byte becomes its glyph.
void pc_to_utf8(std::span<const std::uint8_t> bytes, std::string& out);

}  // namespace pc
