#pragma once
// Host errno values as the DOS error codes a program of the PC sees.
#include <cstdint>

namespace pc {

// io_fault is the code a device I/O error (EIO) gives: read and write have their own. The
// host's reason is noted for messages (host_failure.h).
std::uint16_t dos_error_from_errno(int error, std::uint16_t io_fault = 5);

}  // namespace pc
