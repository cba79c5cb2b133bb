#pragma once
// Lines for the sysop on the host, beside what the PC shows: a program started with no
// console (by inetd, systemd or a board's door launcher) still has its errors seen. Each
// line goes to standard error as "NAME: text (detail)", unless standard error is the
// caller's line or the console's terminal, and with PC_SYSLOG=1 to syslog as well (ident
// NAME, facility user).
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

enum class HostLogLevel : std::uint8_t { Error, Warning };

// The program's name, which leads every line; set once, before the PC starts.
void set_host_log_name(std::string_view name);
// One line: text as the PC shows it, then the detail in brackets when there is one.
void host_log(HostLogLevel level, std::string_view text, std::string_view detail = {});
// The line without the program's name: the text's leading blanks and control characters
// (bells, line ends) dropped, its PC characters as UTF-8, then " (detail)".
std::string host_log_line(std::string_view text, std::string_view detail);

}  // namespace pc
