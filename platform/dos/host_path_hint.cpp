// How the PC reaches a host directory that was named by its host path.
#include "platform/dos/host_path_hint.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dos/dos_names.h"
#include "platform/host/drive_map.h"
#include "platform/host/host_failure.h"

namespace pc {

namespace {

// The host directory a path leads to from the host's root, each component matched as a DOS
// name is (the door upper-cases the names it builds), but for the 8.3 rule.
std::optional<std::string> host_directory(std::string_view path) {
    std::string directory = "/";
    for (const std::string_view component : name_components(path)) {
        if (component.empty()) continue;
        const EntryMatch entry = match_entry(directory, component);
        if (!entry.name) return std::nullopt;
        if (directory.back() != '/') directory += '/';
        directory += *entry.name;
    }
    struct stat info {};
    if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    return directory;
}

// With links resolved, as the drives' directories are.
std::string real_path(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// The DOS name of a directory on a drive, when each of its components is one DOS could hold.
std::optional<std::string> dos_name_on(const DrivePlace& place) {
    std::string name{place.drive, ':', '\\'};
    if (place.relative.empty()) return name;
    for (const std::string_view component : name_components(place.relative)) {
        if (!dos_name_fault(component).empty()) return std::nullopt;
        if (name.back() != '\\') name += '\\';
        name += component;
    }
    return name;
}

std::optional<char> unmapped_drive() {
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        if (!drive_root(letter)) return letter;
    }
    return std::nullopt;
}

// A mapping that reaches the directory: the drive that holds it, else a drive of its own.
std::string mapping_for(const std::string& directory) {
    const DrivePlace place = place_of(directory);
    if (drive_root(place.drive) == place.root) {
        if (const std::optional<std::string> name = dos_name_on(place)) {
            return std::string(", e.g. PC_DRIVE_") + place.drive + "=" + place.root + " and " +
                   *name;
        }
    }
    if (const std::optional<char> free = unmapped_drive()) {
        return std::string(", e.g. PC_DRIVE_") + *free + "=" + directory + " and " + *free + ":\\";
    }
    return {};
}

}  // namespace

void note_typed_host_path(std::string_view name) {
    const std::size_t last = name.find_last_of("\\/");
    if (name.empty() || (name[0] != '/' && name[0] != '\\') || last == 0) return;
    const std::optional<std::string> directory = host_directory(name.substr(0, last));
    if (!directory) return;
    note_host_path({});
    note_host_reason(*directory + " exists on the host: map it to a drive" +
                     mapping_for(real_path(*directory)));
}

}  // namespace pc
