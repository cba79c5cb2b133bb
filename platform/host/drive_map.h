#pragma once
// DOS drive letters over host directories (PC_DRIVE_A .. PC_DRIVE_Z; C is the host root
// when unset).
#include <optional>
#include <string>

namespace pc {

// The host directory a drive letter stands for, without a trailing '/' except for "/".
std::optional<std::string> drive_root(char letter);

// A host path seen through the drive map: the drive whose directory is the longest one
// containing it, and the rest of the path below that directory. A path that no drive holds
// is on C: as the host root, even where PC_DRIVE_C maps C elsewhere.
struct DrivePlace {
    char drive = 'C';
    std::string root;      // host directory of the drive
    std::string relative;  // below root, '/'-separated, no leading '/'
};
DrivePlace place_of(const std::string& path);
// The host's working directory's place.
std::optional<DrivePlace> current_place();

}  // namespace pc
