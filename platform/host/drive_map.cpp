#include "platform/host/drive_map.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace pc {

namespace {

std::string without_trailing_slash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// True when path is root itself or lies below it.
bool contains(const std::string& root, const std::string& path) {
    if (root == "/") return true;
    if (path.compare(0, root.size(), root) != 0) return false;
    return path.size() == root.size() || path[root.size()] == '/';
}

std::optional<std::string> host_cwd() {
    std::string buffer(256, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

}  // namespace

std::optional<std::string> drive_root(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    const std::string variable = std::string("PC_DRIVE_") + letter;
    const char* value = std::getenv(variable.c_str());
    if (value != nullptr && *value != '\0') {
        // The working directory comes back with links resolved; so must the drive.
        char* real = realpath(value, nullptr);
        if (real == nullptr) return without_trailing_slash(value);
        std::string resolved(real);
        std::free(real);
        return resolved;
    }
    if (letter == 'C') return std::string("/");
    return std::nullopt;
}

DrivePlace place_of(const std::string& path) {
    char drive = 'C';
    std::string root(1, '/');
    bool found = false;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::optional<std::string> candidate = drive_root(letter);
        if (!candidate || !contains(*candidate, path)) continue;
        if (found && candidate->size() <= root.size()) continue;
        drive = letter;
        root = std::move(*candidate);
        found = true;
    }
    const std::size_t skip = root == "/" ? 1 : root.size() + 1;
    std::string relative = skip < path.size() ? path.substr(skip) : std::string();
    return DrivePlace{drive, std::move(root), std::move(relative)};
}

std::optional<DrivePlace> current_place() {
    const std::optional<std::string> cwd = host_cwd();
    if (!cwd) return std::nullopt;
    return place_of(*cwd);
}

}  // namespace pc
