#pragma once
// DOS names to host paths. '\' and '/' separate components, "X:" selects the host
// directory named by PC_DRIVE_X (drive C is the host root when PC_DRIVE_C is unset; another
// unmapped drive fails with error 3), every component is matched case-insensitively
// against the host directory (an exact match wins; a new file takes the name as given),
// "NUL" is the null device and "CON" the console.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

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

// The components between a name's separators ('\\' or '/'), empty ones included.
std::vector<std::string_view> name_components(std::string_view name);

// The entry of host directory dir that a component names: the exact name when it exists,
// else the first of the names equal but for case (in byte order, so every run picks the
// same one).
struct EntryMatch {
    std::optional<std::string> name;
    bool refused = false;
};
EntryMatch match_entry(const std::string& dir, std::string_view name);

}  // namespace pc
