// Files written whole: a nameless new file, named only once all of it is on the disk.
#include "platform/dos/dos_whole_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_handles.h"
#include "platform/host/host_files.h"

namespace pc {

namespace {

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name a new file has between being made and taking its own name, where it must have
// one: hidden beside the file it is to replace, and this program's own.
std::string passing_name(const std::string& target, int attempt) {
    const std::size_t slash = target.rfind('/');
    std::string name = target.substr(0, slash + 1);
    name += '.';
    name += target.substr(slash + 1);
    name += ".~";
    name += std::to_string(getpid());
    if (attempt > 0) {
        name += '.';
        name += std::to_string(attempt);
    }
    return name;
}

// Gives a nameless file a name; fails with EEXIST when the name is taken.
int link_nameless(int fd, const std::string& path) {
    if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return -1;
    // Without the right to link by descriptor, the process's own view of it serves.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

// A passing name for the new file: made with it (open) or linked to it (link).
template <typename Make>
std::string take_passing_name(const std::string& target, Make make) {
    constexpr int Attempts = 100;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::string name = passing_name(target, attempt);
        if (make(name)) return name;
        if (errno != EEXIST) break;
    }
    return {};
}

// So that the new name, not only the data, survives a crash of the host.
void sync_directory(const std::string& path) {
    const int dir = open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    fsync(dir);
    close(dir);
}

// Puts entry's file under its name; 0 or the DOS error.
std::uint16_t put_in_place(HandleEntry& entry, bool replace) {
    begin_handle_call(entry);
    const std::string& target = entry.commit_path;
    struct stat old {};
    if (stat(target.c_str(), &old) == 0) {
        // Never over a directory, a device or a FIFO that took the name meanwhile.
        if (!replace || refused_not_regular(old) || host_read_only(target, old))
            return dos_error::AccessDenied;
        fchmod(entry.fd, old.st_mode & 07777);
        if (fchown(entry.fd, old.st_uid, old.st_gid) != 0) {
            // Only the owner's programs may give a file away; the group and mode still hold.
        }
    }
    if (fsync(entry.fd) != 0) return dos_error_from_errno(errno, dos_error::WriteFault);
    if (entry.temp_path.empty()) {
        if (!replace) {
            if (link_nameless(entry.fd, target) != 0) return dos_error_from_errno(errno);
            sync_directory(target);
            return 0;
        }
        entry.temp_path = take_passing_name(
            target, [&](const std::string& name) { return link_nameless(entry.fd, name) == 0; });
        if (entry.temp_path.empty()) return dos_error_from_errno(errno);
    }
    const int moved = replace ? rename(entry.temp_path.c_str(), target.c_str())
                              : link(entry.temp_path.c_str(), target.c_str());
    if (moved != 0) return dos_error_from_errno(errno);
    if (replace) entry.temp_path.clear();  // without replace, closing drops the passing name
    sync_directory(target);
    return 0;
}

}  // namespace

DosResult dos_create_unnamed(std::string_view name) {
    const HostPath where = resolve_dos_name(name);
    if (where.error != 0) return dos_failure(where.error);
    if (where.device != DosDevice::None) return install_device(where.device, true, true);
    if (!handle_free()) return dos_failure(dos_error::TooManyOpenFiles);
    HandleEntry entry;
    entry.reads = entry.writes = true;
    entry.kind = HandleKind::File;
    entry.commit_path = where.path;
    entry.dos_name = name;
    entry.host_path = where.path;
    struct stat info {};
    if (lstat(where.path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = realpath(where.path.c_str(), nullptr)) {
            entry.commit_path = real;
            free(real);
        }
    }
    const std::string& target = entry.commit_path;
    if (stat(target.c_str(), &info) == 0 && refused_not_regular(info))
        return dos_failure(dos_error::AccessDenied);
    entry.fd = open(directory_of(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (entry.fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without nameless files: a passing name from the start.
        entry.temp_path = take_passing_name(target, [&](const std::string& passing) {
            entry.fd = open(passing.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
            return entry.fd >= 0;
        });
    }
    if (entry.fd < 0) return dos_failure(dos_error_from_errno(errno));
    return install_handle(std::move(entry));
}

DosResult dos_commit_unnamed(std::uint16_t handle, bool replace) {
    HandleEntry* entry = handle_entry(handle);
    if (entry == nullptr) return dos_failure(dos_error::InvalidHandle);
    std::uint16_t error = 0;
    if (entry->kind == HandleKind::File) {
        error =
            entry->commit_path.empty() ? dos_error::InvalidHandle : put_in_place(*entry, replace);
    }
    const DosResult closed = dos_close(handle);
    return error != 0 ? dos_failure(error) : closed;
}

}  // namespace pc
