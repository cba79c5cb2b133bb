// A UTF-8 caller's or terminal's bytes as PC characters: the same whatever the split of
// the reads, never a control that was not typed as one, and PC characters sent as UTF-8
// read back as themselves.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/console/utf8_text.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

std::string decoded(std::span<const std::uint8_t> bytes, std::size_t cut) {
    pc::Utf8ToPc decoder;
    std::string out;
    decoder.decode(bytes.first(cut), out);
    decoder.decode(bytes.subspan(cut), out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    const std::string whole = decoded(bytes, 0);
    check(decoded(bytes, data[0] % (bytes.size() + 1)) == whole);

    // A control comes only from a control byte typed.
    std::size_t controls_typed = 0;
    for (std::uint8_t b : bytes) controls_typed += b < 0x20 || b == 0x7F;
    std::size_t controls_out = 0;
    for (char c : whole) {
        const auto b = static_cast<std::uint8_t>(c);
        controls_out += b < 0x20 || b == 0x7F;
    }
    check(controls_out <= controls_typed);

    std::string utf8;
    pc::pc_to_utf8(bytes, utf8);
    pc::Utf8ToPc back;
    std::string pc;
    back.decode({reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()}, pc);
    check(pc == std::string(bytes.begin(), bytes.end()));
    return 0;
}
