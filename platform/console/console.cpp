/*
 * Measures the host terminal once at start, warns if it is small, and presets each console layer
 * before the terminal is taken over.
 */
#include "platform/console/console.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include "platform/console/ansi_console.h"
#include "platform/console/bios_data.h"
#include "platform/console/crt.h"
#include "platform/console/host_terminal.h"
#include "platform/console/keyboard.h"
#include "platform/console/screen.h"

namespace pc {

namespace {

bool tell_if_small(const std::optional<TerminalSize>& size) {
    // No terminal counts as not small.
    if (!size || (size->columns >= ScreenColumns && size->rows >= DefaultScreenRows)) {
        return false;
    }
    std::fprintf(stderr, "%s needs a terminal of at least 80 x 25 (this one is %d x %d)\n",
                 program_invocation_short_name, size->columns, size->rows);
    return true;
}

}  // namespace

bool tell_small_terminal() {
    return tell_if_small(host_terminal_size());
}

void start_console() {
    const auto size = host_terminal_size();
    // The warning goes out before start_host_terminal takes the terminal over, and its result is
    // ignored: a small terminal does not stop the start.
    tell_if_small(size);
    init_screen(size ? size->rows : DefaultScreenRows);
    init_bios_data();
    init_keyboard();
    init_ansi_console();
    init_crt();
    install_ansi_console();
    start_host_terminal();
}

}  // namespace pc
