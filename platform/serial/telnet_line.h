#pragma once
// telnet:N: a caller's socket that speaks telnet (binary, echo and suppress-go-ahead
// negotiated; IAC doubled out and undone in; CR NUL and CR LF from a client taken as CR).
#include <memory>

#include "platform/serial/serial_lines.h"

namespace pc {

// A socket speaking telnet; the options are offered at once.
std::unique_ptr<SerialLine> make_telnet_line(int fd);

}  // namespace pc
