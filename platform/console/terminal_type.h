#pragma once
// Whether the terminal database knows the terminal type TERM names.

namespace pc {

// Asked before the screen library takes the terminal over: its own start on an unknown
// type fails and leaves behind what it had made.
bool terminal_type_known(int terminal_fd);

}  // namespace pc
