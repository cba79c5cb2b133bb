#pragma once
// The door's version, as the error file and the help layout of the status line show it.
#include <string_view>

constexpr std::string_view VersionNumber = "3.1";
constexpr std::string_view VersionText = "3.1 of 10-08-89";
