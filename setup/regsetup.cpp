// regsetup: the sysop's editor for TVNREGIS.DAT in the current directory.
#include <cstdio>

#include "platform/console.h"
#include "platform/host_terminal.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "setup/setup_main.h"
#include "setup/setup_screen.h"

namespace {

constexpr int TooSmallExit = 1;

void body() {
    // The screens need the whole 80 x 25; a smaller terminal would garble them.
    if (auto size = pc::host_terminal_size();
        size && (size->columns < pc::ScreenColumns || size->rows < SetupRows)) {
        std::fprintf(stderr,
                     "regsetup needs a terminal of at least 80 x 25 (this one is %d x %d)\n",
                     size->columns, size->rows);
        pc::end_program(TooSmallExit);
    }
    pc::start_console();
    run_setup();
}

}  // namespace

int main(int argc, char** argv) {
    return pc::run_program(argc, argv, body);
}
