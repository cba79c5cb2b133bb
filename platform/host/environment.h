#pragma once
// DOS environment, current directory and drive.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// A variable of the host's environment; COMSPEC, when the host has none, is the host's
// shell ($SHELL, else /bin/sh), as DOS always names a command interpreter.
std::optional<std::string> get_env(std::string_view name);
// The current directory as a DOS path with drive ("C:\WORK\BOARD"), from the host's working
// directory and the drive map.
std::string current_directory();
char current_drive();  // 'A'..'Z'
// Changes the current directory (3Bh); returns the DOS error code, 0 on success.
std::uint16_t change_directory(std::string_view dos_path);

}  // namespace pc
