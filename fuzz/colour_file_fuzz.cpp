// The colour file VELCOLOR, whatever its bytes, as the door reads it at start: a title
// line, then entries 1 to 8 of the colour table, each the first 8 characters of its line
// (empty where the file has ended), as the text-file driver's description gives the
// lines; entry 0 stays PCBoard's normal colour. For an ANSI caller every entry then gives
// its sequence, ESC [ entry m, and gives it again at once only when it is too long to be
// remembered as the last colour (more than 8 characters).
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/board_scratch.h"
#include "fuzz/clean_door.h"
#include "fuzz/text_lines.h"
#include "io/colour_codes.h"
#include "support/session_state.h"

namespace {

using board_scratch::check;

constexpr std::size_t EntryMax = 8;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    board_scratch::enter(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    board_scratch::start_input();
    start_clean_door();
    const auto handles = board_scratch::open_handles();
    board_scratch::put("VELCOLOR", file);
    const std::string normal = ColourTable[0].str();

    load_colour_file("VELCOLOR");
    check(board_scratch::open_handles() == handles);
    check(ColourTable[0].view() == normal);
    const auto lines = text_lines(file, ColourTable.size(), EntryMax);
    for (std::size_t i = 1; i < ColourTable.size(); ++i) check(ColourTable[i].view() == lines[i]);

    AnsiCaller = true;
    for (std::size_t i = 1; i < ColourTable.size(); ++i) {
        const std::string code = "\x1b[" + lines[i] + "m";
        LastColour = "none";  // as at load: the first request always gives its sequence
        check(colour_code(i).view() == code);
        check(colour_code(i).view() == (code.size() > EntryMax ? code : ""));
    }
    return 0;
}
