#pragma once
// Lines for the sysop on the host, beside what the PC shows: a program started with no
// console (by inetd, systemd or a board's door launcher) still has its errors seen, and a
// sysop at the console learns which host file it was and why. Each line goes to standard
// error as "NAME: text (detail)", never when standard error is the caller's line; while it
// is the console's terminal the lines wait until the terminal is given back. With
// PC_SYSLOG=1 they go to syslog as well (ident NAME, facility user).
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

enum class HostLogLevel : std::uint8_t { Error, Warning };

// The program's name, which leads every line; set once, before the PC starts.
void set_host_log_name(std::string_view name);
const std::string& host_log_name();
// One line: text as the PC shows it, then the detail in brackets when there is one.
void host_log(HostLogLevel level, std::string_view text, std::string_view detail = {});
// The line without the program's name: the text's leading blanks and control characters
// (bells, line ends) dropped, its PC characters as UTF-8, then " (detail)".
std::string host_log_line(std::string_view text, std::string_view detail);
// A line as it stands, not led by the program's name (a hint such as "Try 'regdoor
// --help'."): to standard error as the others go, not to syslog.
void host_line(std::string_view line);

// Writes out the lines that waited while standard error was the console's terminal, each
// once and in order: the first 40 of the run, then a count of the rest. For the terminal's
// give-back at the end; plain calls on plain statics only, so a signal handler runs it too.
void put_kept_host_lines();

}  // namespace pc
