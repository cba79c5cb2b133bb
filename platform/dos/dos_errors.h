#pragma once
// DOS error codes and the register result of a DOS call; host errno values as the codes a
// program of the PC sees.
#include <cstdint>

namespace pc {

// Register result of a DOS call: on failure the carry flag is set and ax holds the error.
struct DosResult {
    bool failed = false;
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t dx = 0;
};

namespace dos_error {
constexpr std::uint16_t InvalidFunction = 1;
constexpr std::uint16_t FileNotFound = 2;
constexpr std::uint16_t PathNotFound = 3;
constexpr std::uint16_t TooManyOpenFiles = 4;
constexpr std::uint16_t AccessDenied = 5;
constexpr std::uint16_t InvalidHandle = 6;
constexpr std::uint16_t ArenaTrashed = 7;
constexpr std::uint16_t NotEnoughMemory = 8;
constexpr std::uint16_t InvalidBlock = 9;
constexpr std::uint16_t InvalidAccess = 12;
constexpr std::uint16_t NotSameDevice = 17;
constexpr std::uint16_t NoMoreFiles = 18;
constexpr std::uint16_t SeekError = 25;
constexpr std::uint16_t WriteFault = 29;
constexpr std::uint16_t ReadFault = 30;
constexpr std::uint16_t LockViolation = 33;
}  // namespace dos_error

// io_fault is the code a device I/O error (EIO) gives: read and write have their own. The
// host's reason is noted for messages (host_failure.h).
std::uint16_t dos_error_from_errno(int error, std::uint16_t io_fault = 5);

}  // namespace pc
