#pragma once
// DOS program execution (interrupt 21h, function 4Bh): runs a program and waits for it.
// The sysop's host terminal is given back in its normal mode while the program runs and
// taken back and redrawn after, so the program (a command interpreter, say) has the
// terminal to itself. The program's standard handles are the host terminal, or the null
// device when there is none: never the caller's line.
#include <cstdint>
#include <string_view>

namespace pc {

// A name with a drive ("C:") or a backslash is a DOS name found through the drive map;
// any other is a host path as it stands ("/bin/sh"). The command line's words become the
// program's arguments. Returns the DOS error code, 0 when the program ran: 2 when there is
// no program of that name to run, 8 when no process could be made.
std::uint16_t dos_exec(std::string_view program, std::string_view command_line);

}  // namespace pc
