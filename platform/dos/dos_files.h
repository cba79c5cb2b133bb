#pragma once
// DOS file services (interrupt 21h) on handles: open, create, close, read, write, seek.
// Files are named by DOS names (dos_names.h). Any name that reaches something on the host
// other than a regular file (a directory, a FIFO, a device, through a link or not) is
// refused with error 5 by every call that opens, creates or replaces a file. Handles 0 to 2
// are the console (console_device.h).
#include <cstdint>
#include <string_view>

#include "platform/dos/dos_errors.h"

namespace pc {

// Open mode byte (AL of 3Dh): access in bits 0-2, sharing in bits 4-6.
namespace open_mode {
constexpr std::uint8_t Read = 0x00;
constexpr std::uint8_t Write = 0x01;
constexpr std::uint8_t ReadWrite = 0x02;
constexpr std::uint8_t Compatibility = 0x00;
constexpr std::uint8_t DenyAll = 0x10;
constexpr std::uint8_t DenyWrite = 0x20;
constexpr std::uint8_t DenyRead = 0x30;
constexpr std::uint8_t DenyNone = 0x40;
}  // namespace open_mode

// Directory entry attributes.
namespace attribute {
constexpr std::uint16_t ReadOnly = 0x01;
constexpr std::uint16_t Hidden = 0x02;
constexpr std::uint16_t System = 0x04;
constexpr std::uint16_t VolumeLabel = 0x08;
constexpr std::uint16_t Directory = 0x10;
constexpr std::uint16_t Archive = 0x20;
}  // namespace attribute

// 30h: AL = major, AH = minor version (this PC answers 3.30).
std::uint16_t dos_version();

DosResult dos_create(std::string_view name, std::uint16_t attributes);  // 3Ch: ax = handle
DosResult dos_open(std::string_view name, std::uint8_t mode);           // 3Dh: ax = handle
// 6Ch with "open if it exists, else create": one call, so programs creating a shared file at
// the same moment all end up with the same file, none emptying what another wrote.
DosResult dos_open_or_create(std::string_view name, std::uint8_t mode);
DosResult dos_close(std::uint16_t handle);                                           // 3Eh
DosResult dos_read(std::uint16_t handle, void* buffer, std::uint16_t count);         // 3Fh
DosResult dos_write(std::uint16_t handle, const void* buffer, std::uint16_t count);  // 40h
// 42h: method 0 from start, 1 from current, 2 from end; dx:ax = new position.
DosResult dos_seek(std::uint16_t handle, std::uint8_t method, std::uint32_t offset);

// A call that went well but gave less than the program needs (a file shorter than one
// record) is no DOS error: noted for the sysop on the handle's file (host_failure.h), as a
// refusal of the host would be.
void note_handle_shortfall(std::uint16_t handle, std::string_view what);

}  // namespace pc
