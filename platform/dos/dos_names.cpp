// DOS names to host paths: drive letters, both separators, case-insensitive components;
// a component that DOS could not hold leads nowhere.
#include "platform/dos/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos_errors.h"
#include "platform/dos/host_path_hint.h"
#include "platform/host/drive_map.h"
#include "platform/host/host_failure.h"

namespace pc {

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

std::string join(const std::string& dir, std::string_view name) {
    std::string path = dir;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

bool is_directory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

DosDevice device_named(std::string_view component) {
    std::string_view base = component.substr(0, component.find('.'));
    if (same_letters(base, "NUL")) return DosDevice::Null;
    if (same_letters(base, "CON")) return DosDevice::Console;
    return DosDevice::None;
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Where the walk starts: the drive's root for an absolute name, else its current directory.
struct WalkStart {
    bool ok = false;
    std::string floor;  // ".." never climbs above the drive's root
    std::string dir;
};

WalkStart walk_start(std::string_view& rest) {
    WalkStart start;
    const std::optional<DrivePlace> place = current_place();
    const bool has_drive = rest.size() >= 2 && rest[1] == ':';
    if (has_drive) {
        const char letter = upper(rest[0]);
        const std::optional<std::string> root = drive_root(letter);
        if (!root) {
            note_host_reason(std::string("drive ") + letter + ": is not mapped: set PC_DRIVE_" +
                             letter);
            return start;
        }
        rest.remove_prefix(2);
        start.floor = *root;
        start.dir = *root;
        const bool absolute = !rest.empty() && is_separator(rest[0]);
        if (!absolute && place && place->drive == letter && !place->relative.empty()) {
            start.dir = join(place->root, place->relative);
        }
    } else {
        if (!place) {
            note_host_reason("the current directory is on no drive of the PC");
            return start;
        }
        start.floor = place->root;
        start.dir = place->root;
        const bool absolute = !rest.empty() && is_separator(rest[0]);
        if (!absolute && !place->relative.empty()) start.dir = join(place->root, place->relative);
    }
    start.ok = true;
    return start;
}

void climb(std::string& dir, const std::string& floor) {
    if (dir == floor) return;
    const std::size_t slash = dir.rfind('/');
    dir = slash == 0 || slash == std::string::npos ? std::string("/") : dir.substr(0, slash);
}

// A directory on the way that is not there: where the walk stopped, for the sysop.
void note_missing_directory(const std::string& path) {
    struct stat info {};
    note_host_path(path);
    note_host_errno(stat(path.c_str(), &info) == 0 ? ENOTDIR : ENOENT);
}

// A directory the host refuses to the PC (another user's, say) is access denied, as a
// file the host refuses is: not a missing one, and worth trying again.
HostPath refused_directory(const std::string& dir) {
    note_host_path(dir);
    note_host_errno(EACCES);
    HostPath refused;
    refused.error = dos_error::AccessDenied;
    return refused;
}

// Whether every component that names an entry ("." and ".." only move the walk) is one
// DOS could hold; the reason of the first that is not is noted for the sysop.
bool all_dos_names(const std::vector<std::string_view>& parts) {
    for (const std::string_view part : parts) {
        if (part.empty() || part == "." || part == "..") continue;
        if (const std::string_view fault = dos_name_fault(part); !fault.empty()) {
            note_host_reason(std::string("not a DOS name: ") + std::string(fault));
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view dos_name_fault(std::string_view component) {
    constexpr std::size_t BaseMax = 8;
    constexpr std::size_t ExtensionMax = 3;
    for (const char c : component) {
        if (static_cast<unsigned char>(c) < ' ') return "a control character";
    }
    const std::size_t dot = component.find('.');
    const std::size_t base = std::min(dot, component.size());
    const std::size_t extension = dot == std::string_view::npos ? 0 : component.size() - dot - 1;
    if (base > BaseMax || extension > ExtensionMax) return "longer than 8.3";
    return {};
}

std::vector<std::string_view> name_components(std::string_view rest) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || is_separator(rest[i])) {
            parts.push_back(rest.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Refused when the host will not let the PC search dir, or list it when the exact name is
// not there: which entry is meant is then out of reach.
EntryMatch match_entry(const std::string& dir, std::string_view name) {
    struct stat info {};
    if (lstat(join(dir, name).c_str(), &info) == 0) return {std::string(name)};
    if (errno == EACCES) return {std::nullopt, true};
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) return {std::nullopt, errno == EACCES};
    EntryMatch best;
    while (const dirent* entry = readdir(listing)) {
        std::string_view candidate = entry->d_name;
        if (same_letters(candidate, name) && (!best.name || candidate < *best.name))
            best.name = candidate;
    }
    closedir(listing);
    return best;
}

namespace {

HostPath walk(std::string_view name) {
    HostPath result;
    WalkStart start = walk_start(name);
    if (!start.ok) {
        result.error = dos_error::PathNotFound;
        return result;
    }
    std::string dir = start.dir;
    const std::vector<std::string_view> parts = name_components(name);
    if (!all_dos_names(parts)) {
        result.error = dos_error::PathNotFound;
        return result;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string_view part = parts[i];
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            climb(dir, start.floor);
            continue;
        }
        const EntryMatch entry = match_entry(dir, part);
        if (entry.refused) return refused_directory(dir);
        if (!entry.name || !is_directory(join(dir, *entry.name))) {
            note_missing_directory(join(dir, entry.name ? std::string_view(*entry.name) : part));
            result.error = dos_error::PathNotFound;
            return result;
        }
        dir = join(dir, *entry.name);
    }
    if (!is_directory(dir)) {
        note_missing_directory(dir);
        result.error = dos_error::PathNotFound;
        return result;
    }
    const std::string_view last = parts.back();
    if (last.empty() || last == ".") {
        result.path = dir;
    } else if (last == "..") {
        climb(dir, start.floor);
        result.path = dir;
    } else if ((result.device = device_named(last)) != DosDevice::None) {
        result.path = join(dir, last);
    } else {
        const EntryMatch entry = match_entry(dir, last);
        if (entry.refused) return refused_directory(dir);
        result.path = join(dir, entry.name ? std::string_view(*entry.name) : last);
    }
    note_host_path(result.path);
    return result;
}

}  // namespace

HostPath resolve_dos_name(std::string_view name) {
    name = name.substr(0, name.find('\0'));  // DOS names end at the first NUL
    begin_host_call(name);
    HostPath result = walk(name);
    if (result.error == dos_error::PathNotFound) note_typed_host_path(name);
    return result;
}

}  // namespace pc
