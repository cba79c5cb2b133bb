#include "platform/console/terminal_typing.h"

#include <langinfo.h>

#include <string_view>

namespace pc {

void TerminalTyping::choose() {
    utf8_ = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
    utf8_typed_ = Utf8ToPc();
    state_ = {};
}

std::size_t TerminalTyping::decode(std::span<const std::uint8_t> bytes, std::string& out) {
    if (utf8_) return utf8_typed_.decode(bytes, out);
    std::size_t refused = 0;
    for (const std::uint8_t byte : bytes) {
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            continue;
        }
        wchar_t character = 0;
        const char c = static_cast<char>(byte);
        const std::size_t taken = std::mbrtowc(&character, &c, 1, &state_);
        if (taken == static_cast<std::size_t>(-2)) continue;  // more bytes to come
        if (taken == static_cast<std::size_t>(-1)) {
            // The locale cannot say what the byte is (plain ASCII): it is a PC key itself.
            state_ = {};
            out += c;
        } else if (const auto pc = unicode_to_cp437(static_cast<char32_t>(character))) {
            out += static_cast<char>(*pc);
        } else {
            ++refused;
        }
    }
    return refused;
}

}  // namespace pc
