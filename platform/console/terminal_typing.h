#pragma once
// What the sysop types at the host terminal, in the locale's character set, as PC
// characters: one each, so that every limit counts characters, not bytes.
#include <cstdint>
#include <cwchar>
#include <span>
#include <string>

#include "platform/console/utf8_text.h"

namespace pc {

class TerminalTyping {
  public:
    // For the locale's character set in force (LC_CTYPE).
    void choose();
    // Appends the PC characters of what was typed to out; a character may arrive split
    // across two reads. Returns how many typed characters have no PC form (left out).
    std::size_t decode(std::span<const std::uint8_t> bytes, std::string& out);

  private:
    bool utf8_ = true;
    Utf8ToPc utf8_typed_;
    std::mbstate_t state_{};
};

}  // namespace pc
