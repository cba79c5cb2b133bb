#pragma once
// Files written whole: the new bytes take the file's name in one step, or none of them do.
#include <cstdint>
#include <string_view>

#include "platform/dos/dos_errors.h"

namespace pc {

// A file written whole, the PC's own service (DOS has none): a new file without a name yet,
// in the directory of name, whose bytes nobody sees until dos_commit_unnamed gives it the
// name in one step. Other programs, and the disk after a crash at any moment, have the old
// file or the new one, never a part of either; closing the handle instead throws the new
// file away. A name that is a link renews the file it points to.
DosResult dos_create_unnamed(std::string_view name);  // ax = handle
// Puts the new file on the disk and in place, then closes the handle (in every case). With
// replace an existing file under the name gives way (its permissions and owner go over to
// the new one; a read-only file refuses with error 5); without it the name must be free
// (error 5 when something has it meanwhile).
DosResult dos_commit_unnamed(std::uint16_t handle, bool replace);

}  // namespace pc
