#pragma once
// The door's name and version, as the error file and the help layout of the status line
// show them.
#include <string_view>

// DoorName once the door's own sequence runs; every header of the error file bears it, so
// that an error at start-up is filed under the same name as a later one.
constexpr std::string_view RegisterDoorName = "TVN Register Door";

constexpr std::string_view VersionNumber = "3.1";
constexpr std::string_view VersionText = "3.1 of 10-08-89";
