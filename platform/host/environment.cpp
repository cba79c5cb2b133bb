// DOS environment strings, current directory and drive.
#include "platform/host/environment.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"
#include "platform/host/drive_map.h"

namespace pc {

namespace {

// DOS names its command interpreter in COMSPEC from boot on; a Linux host seldom sets it,
// so the PC's is then the host's shell.
std::string host_shell() {
    const char* shell = std::getenv("SHELL");
    return shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
}

}  // namespace

std::optional<std::string> get_env(std::string_view name) {
    const std::string key(name.substr(0, name.find('\0')));
    if (const char* value = std::getenv(key.c_str())) return std::string(value);
    if (key == "COMSPEC") return host_shell();
    return std::nullopt;
}

std::string current_directory() {
    const std::optional<DrivePlace> place = current_place();
    if (!place) return "C:\\";
    std::string path = std::string(1, place->drive) + ":\\" + place->relative;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

char current_drive() {
    return current_directory().front();
}

std::uint16_t change_directory(std::string_view dos_path) {
    const HostPath where = resolve_dos_name(dos_path);
    if (where.error != 0) return where.error;
    if (where.device != DosDevice::None) return dos_error::PathNotFound;
    if (chdir(where.path.c_str()) != 0) {
        // A missing or non-directory target is a path DOS cannot find.
        const std::uint16_t code = dos_error_from_errno(errno);
        return code == dos_error::FileNotFound ? dos_error::PathNotFound : code;
    }
    return 0;
}

}  // namespace pc
