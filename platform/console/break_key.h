#pragma once
// The PC's break key: Ctrl-C typed at the host terminal (for its key input).
#include "platform/console/keyboard.h"

namespace pc {

// DOS calls interrupt 23h for the break key, whose default ends the program; a program
// that points the vector at a handler of its own keeps running.
void check_break_key(const PcKey& key);

}  // namespace pc
