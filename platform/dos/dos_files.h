#pragma once
// DOS file services (interrupt 21h): handles, names, sharing, directory search.
//
// Names are DOS names: '\' and '/' separate components, "X:" selects the host directory
// named by PC_DRIVE_X (drive C is the host root when PC_DRIVE_C is unset; another unmapped
// drive fails with error 3), every component is matched case-insensitively against the
// host directory (an exact match wins; a new file takes the name as given), "NUL" is the
// null device and "CON" the console. Any other name that reaches something on the host
// other than a regular file (a directory, a FIFO, a device, through a link or not) is
// refused with error 5 by every call that opens, creates or replaces a file. Handles 0 to 2
// are the console.
#include <cstdint>
#include <string>
#include <string_view>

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
constexpr std::uint16_t SharingViolation = 32;
constexpr std::uint16_t LockViolation = 33;
}  // namespace dos_error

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
DosResult dos_delete(std::string_view name);                                         // 41h
// 42h: method 0 from start, 1 from current, 2 from end; dx:ax = new position.
DosResult dos_seek(std::uint16_t handle, std::uint8_t method, std::uint32_t offset);
DosResult dos_rename(std::string_view from, std::string_view to);  // 56h

// 5Ch: locks (or unlocks) length bytes from offset; a region that another open holds
// locked is refused with error 33. As under DOS, a program locks to keep other lockers
// out while it works; on this PC the locks do not stop plain reads and writes.
DosResult dos_lock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length);
DosResult dos_unlock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length);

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

// The disk transfer area of a directory search.
struct FindData {
    std::uint8_t attribute = 0;
    std::uint16_t time = 0;  // DOS packed time
    std::uint16_t date = 0;  // DOS packed date
    std::uint32_t size = 0;
    std::string name;  // as stored on the host
    // search state
    std::string host_directory;
    std::string pattern;
    std::uint16_t wanted = 0;
    std::size_t next_index = 0;
};
// 4Eh / 4Fh: wildcards * and ? in the last component; normal files always match, hidden,
// system, volume-label and directory entries only when their bit is in the mask.
DosResult dos_find_first(std::string_view pattern, std::uint16_t attributes, FindData& dta);
DosResult dos_find_next(FindData& dta);

// The host path a DOS name resolves to, or an error code: 3 when it leads nowhere or a
// component breaks the 8.3 rule or holds a control character, 5 when a directory on the
// way is one the host will not let the PC search or list.
// A missing last component is not an error: the path is where it would be created.
// "NUL" and "CON" (in any directory that exists, with any extension) name devices.
enum class DosDevice : std::uint8_t { None, Null, Console };
struct HostPath {
    std::uint16_t error = 0;
    std::string path;
    DosDevice device = DosDevice::None;
};
HostPath resolve_dos_name(std::string_view name);
// Why one component of a name is no name DOS could hold ("a control character", "longer
// than 8.3"), or empty when it is one. Wildcards count as characters.
std::string_view dos_name_fault(std::string_view component);

// Console device behind handles 0-2 and "CON". The console side of the PC installs its own;
// until then output goes to the host's standard output and input comes from nothing.
struct ConsoleDevice {
    virtual ~ConsoleDevice() = default;
    virtual void write(const std::uint8_t* bytes, std::size_t count) = 0;
    // Reads up to count bytes of cooked console input; returns the number read.
    virtual std::size_t read(std::uint8_t* bytes, std::size_t count) = 0;
};
void set_console_device(ConsoleDevice* device);  // nullptr: back to the host's stdout
ConsoleDevice& console_device();

}  // namespace pc
