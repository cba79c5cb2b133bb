#pragma once
// DOS delete and rename, which act on a plain file by its name.
#include <string_view>

#include "platform/dos/dos_errors.h"

namespace pc {

DosResult dos_delete(std::string_view name);                       // 41h
DosResult dos_rename(std::string_view from, std::string_view to);  // 56h

}  // namespace pc
