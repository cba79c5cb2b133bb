/*
 * Brings the emulated console up in one call: the screen is sized first, the layers above it are
 * preset, and the host terminal is taken over last.
 */
#include "platform/console.h"

#include "platform/ansi_console.h"
#include "platform/bios_data.h"
#include "platform/crt.h"
#include "platform/host_terminal.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace pc {

void start_console() {
    auto size = host_terminal_size();
    init_screen(size ? size->rows : DefaultScreenRows);
    init_bios_data();
    init_keyboard();
    init_ansi_console();
    init_crt();
    install_ansi_console();
    start_host_terminal();
}

}  // namespace pc
