// Kept apart: the terminal database's header defines capability names (columns, lines)
// as macros.
#include "platform/console/terminal_type.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace pc {

bool terminal_type_known(int terminal_fd) {
    int found = 0;
    if (setupterm(nullptr, terminal_fd, &found) != OK) return false;
    del_curterm(cur_term);  // the screen library reads its own
    return true;
}

}  // namespace pc
