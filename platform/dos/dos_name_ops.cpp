// DOS delete (41h) and rename (56h).
#include "platform/dos/dos_name_ops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_handles.h"
#include "platform/host/host_files.h"

namespace pc {

namespace {

// The file a name-changing call may act on: it exists, is a plain file and is not a device.
std::uint16_t check_file(const HostPath& where) {
    if (where.error != 0) return where.error;
    if (where.device != DosDevice::None) return dos_error::AccessDenied;
    struct stat info {};
    if (lstat(where.path.c_str(), &info) != 0) return dos_error_from_errno(errno);
    if (S_ISDIR(info.st_mode)) return dos_error::AccessDenied;
    return 0;
}

std::string directory_of(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

DosResult dos_delete(std::string_view name) {
    const HostPath where = resolve_dos_name(name);
    if (const std::uint16_t error = check_file(where); error != 0) return dos_failure(error);
    struct stat info {};
    // DOS refuses to delete a read-only file.
    if (stat(where.path.c_str(), &info) == 0 && host_read_only(where.path, info)) {
        return dos_failure(dos_error::AccessDenied);
    }
    if (unlink(where.path.c_str()) != 0) return dos_failure(dos_error_from_errno(errno));
    return {};
}

DosResult dos_rename(std::string_view from, std::string_view to) {
    const HostPath source = resolve_dos_name(from);
    if (const std::uint16_t error = check_file(source); error != 0) return dos_failure(error);
    HostPath target = resolve_dos_name(to);
    if (target.error != 0) return dos_failure(target.error);
    if (target.device != DosDevice::None) return dos_failure(dos_error::AccessDenied);
    if (target.path == source.path) {
        // Only the case changes: the name as given, in the same directory.
        std::string_view given = to.substr(0, to.find('\0'));
        given = given.substr(given.find_last_of("\\/:") + 1);
        target.path = directory_of(source.path) + std::string(given);
    } else {
        struct stat info {};
        if (lstat(target.path.c_str(), &info) == 0) return dos_failure(dos_error::AccessDenied);
    }
    if (std::rename(source.path.c_str(), target.path.c_str()) != 0) {
        return dos_failure(dos_error_from_errno(errno));
    }
    return {};
}

}  // namespace pc
