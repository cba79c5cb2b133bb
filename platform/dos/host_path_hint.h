#pragma once
// A host path typed where a DOS name belongs (/srv/board/PCB for a system directory): its
// leading separator is the root of the current drive, so the PC looks somewhere else. For
// the sysop, the way the PC reaches the directory the host has under that path.
#include <string_view>

namespace pc {

// When a name that begins with a separator led nowhere on the PC but its directory exists
// on the host as the name gives it, the last call on the name (host_failure.h) says so:
// "/srv/board/PCB exists on the host: map it to a drive, e.g. PC_DRIVE_D=/srv/board and
// D:\PCB".
void note_typed_host_path(std::string_view name);

}  // namespace pc
