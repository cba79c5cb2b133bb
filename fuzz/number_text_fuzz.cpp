// regsetup's number words: whatever is typed, a number it takes is shown as text that
// reads back as the same number and is shown the same again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/mbf_double.h"
#include "setup/number_text.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view word(reinterpret_cast<const char*>(data), size);

    if (auto whole = parse_whole_number(word))
        check(parse_whole_number(std::to_string(*whole)) == whole);

    if (auto amount = parse_amount(word)) {
        const std::string shown = amount_text(working_to_double(double_to_working(*amount)));
        const auto again = parse_amount(shown[0] == ' ' ? shown.substr(1) : shown);
        check(again.has_value());
        check(amount_text(working_to_double(double_to_working(*again))) == shown);
    }
    return 0;
}
