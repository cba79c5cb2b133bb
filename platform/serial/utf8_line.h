#pragma once
// A wiring's ",utf8": the caller's terminal speaks UTF-8, the PC its own character set.
#include <memory>

#include "platform/serial/serial_lines.h"

namespace pc {

// The line as a caller whose terminal speaks UTF-8 sees it.
std::unique_ptr<SerialLine> make_utf8_line(std::unique_ptr<SerialLine> line);

}  // namespace pc
