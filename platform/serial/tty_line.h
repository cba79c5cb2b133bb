#pragma once
// tty:PATH: a host serial device with a modem on it, raw, the host's speed and format kept.
#include <memory>
#include <string>

#include "platform/serial/serial_lines.h"

namespace pc {

// A host serial device, or nothing with the reason in why (not a terminal, cannot open) and
// the host's errno of a failed open in error (0 for a device that is not a terminal).
std::unique_ptr<SerialLine> make_tty_line(const std::string& path, std::string& why, int& error);

}  // namespace pc
