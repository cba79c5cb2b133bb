// The ANSI console driver: whatever a program writes to the console, the cursor stays on
// the 80 by 25 screen after every byte and the screen keeps its size (the sanitizers see
// to it that no cell is written outside it).
#include <cstdint>
#include <cstdlib>

#include "platform/console/ansi_console.h"
#include "platform/console/screen.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

bool on_screen(int row, int column) {
    return row >= 0 && row < pc::DefaultScreenRows && column >= 0 && column < pc::ScreenColumns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pc::init_screen(pc::DefaultScreenRows);
    pc::init_ansi_console();
    for (std::size_t i = 0; i < size; ++i) {
        pc::int29_fast_output(data[i]);
        const pc::CursorPos cursor = pc::screen_cursor();
        check(on_screen(cursor.row, cursor.column));
        check(pc::screen_rows() == pc::DefaultScreenRows);
    }
    return 0;
}
