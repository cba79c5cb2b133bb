#pragma once
// DOS region locks (interrupt 21h, function 5Ch).
#include <cstdint>

#include "platform/dos/dos_errors.h"

namespace pc {

// 5Ch: locks (or unlocks) length bytes from offset; a region that another open holds
// locked is refused with error 33. As under DOS, a program locks to keep other lockers
// out while it works; on this PC the locks do not stop plain reads and writes.
DosResult dos_lock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length);
DosResult dos_unlock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length);

}  // namespace pc
