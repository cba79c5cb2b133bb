#pragma once
// fd:N or telnet:N on a listening socket, as a service manager hands one over.
#include <memory>

#include "platform/serial/serial_lines.h"

namespace pc {

bool is_listening_socket(int fd);
// A listening socket (a service manager's, handed to one program per call): no carrier until
// the first caller connects; the listening socket is then closed and the call runs on the
// connection, raw or speaking telnet, as fd:N or telnet:N would run it.
std::unique_ptr<SerialLine> make_listening_line(int fd, bool telnet);

}  // namespace pc
