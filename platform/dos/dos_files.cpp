// DOS file handles over host file descriptors: open, create, close, read, write, seek.
#include "platform/dos/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/dos/console_device.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_handles.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_sharing.h"
#include "platform/host/host_failure.h"
#include "platform/host/host_files.h"

namespace pc {

namespace {

// Keeps the host's append mode in step with at_end.
void set_at_end(HandleEntry& entry, bool at_end) {
    if (entry.at_end == at_end) return;
    const int flags = fcntl(entry.fd, F_GETFL);
    if (flags < 0) return;
    if (fcntl(entry.fd, F_SETFL, at_end ? (flags | O_APPEND) : (flags & ~O_APPEND)) == 0)
        entry.at_end = at_end;
}

DosResult success(std::uint16_t ax = 0) {
    return {false, ax, 0, 0};
}

// A refusal the PC makes itself, with the host's word for it noted for the sysop.
DosResult refused_with(int host_error, std::uint16_t code) {
    note_host_errno(host_error);
    return dos_failure(code);
}

// Opens a host file and takes its place in the sharing table. A writer's descriptor can
// read too where the host allows, since the sharing record needs a readable one; a handle
// that is to read as well is refused when the host will not let it. Only a regular file
// is opened: the status says so beforehand, since opening anything else can block or act
// on a device; the open does not block, and the descriptor is checked again, in case the
// path changed meanwhile.
DosResult open_host_file(std::string_view name, const std::string& path, bool reads, bool writes,
                         std::uint8_t share, bool create) {
    if (!handle_free()) {
        note_host_reason("every DOS handle is in use");
        return dos_failure(dos_error::TooManyOpenFiles);
    }
    struct stat info {};
    const bool exists = stat(path.c_str(), &info) == 0;
    if (exists && refused_not_regular(info)) return dos_failure(dos_error::AccessDenied);
    const bool read_only = exists && host_read_only(path, info);
    if (writes && read_only) {
        note_host_reason("read-only");
        return dos_failure(dos_error::AccessDenied);
    }
    if (!exists && !create) return refused_with(ENOENT, dos_error::FileNotFound);

    const int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (create ? O_CREAT : 0);
    int fd = open(path.c_str(), common | (writes ? O_RDWR : O_RDONLY), 0666);
    if (fd < 0 && writes && !reads && errno == EACCES) {
        fd = open(path.c_str(), common | O_WRONLY, 0666);
    }
    if (fd < 0) return dos_failure(dos_error_from_errno(errno));
    if (fstat(fd, &info) != 0 || refused_not_regular(info)) {
        close(fd);
        return dos_failure(dos_error::AccessDenied);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!take_share_place(fd, {reads, writes, share, read_only})) {
        close(fd);
        note_host_reason("in use by another program, whose sharing mode refuses this open");
        return dos_failure(dos_error::AccessDenied);
    }
    HandleEntry entry;
    entry.kind = HandleKind::File;
    entry.fd = fd;
    entry.reads = reads;
    entry.writes = writes;
    entry.dos_name = name;
    entry.host_path = path;
    return install_handle(std::move(entry));
}

}  // namespace

std::uint16_t dos_version() {
    return 0x1E03;
}  // 3.30

namespace {

DosResult open_name(std::string_view name, std::uint8_t mode, bool create) {
    const std::uint8_t access = mode & 0x07;
    const std::uint8_t share = mode & 0x70;
    if (access > open_mode::ReadWrite || share > open_mode::DenyNone) {
        return dos_failure(dos_error::InvalidAccess);
    }
    const HostPath where = resolve_dos_name(name);
    if (where.error != 0) return dos_failure(where.error);
    const bool reads = access != open_mode::Write;
    const bool writes = access != open_mode::Read;
    if (where.device != DosDevice::None) return install_device(where.device, reads, writes);
    return open_host_file(name, where.path, reads, writes, share, create);
}

}  // namespace

DosResult dos_open(std::string_view name, std::uint8_t mode) {
    return open_name(name, mode, false);
}

DosResult dos_open_or_create(std::string_view name, std::uint8_t mode) {
    return open_name(name, mode, true);
}

DosResult dos_create(std::string_view name, std::uint16_t attributes) {
    const HostPath where = resolve_dos_name(name);
    if (where.error != 0) return dos_failure(where.error);
    if (where.device != DosDevice::None) return install_device(where.device, true, true);
    const DosResult opened =
        open_host_file(name, where.path, true, true, open_mode::Compatibility, true);
    if (opened.failed) return opened;
    // Truncate only once the file is ours, so a file another program holds keeps its data.
    const int fd = handle_entry(opened.ax)->fd;
    const bool emptied = ftruncate(fd, 0) == 0;
    struct stat info {};
    if (emptied && (attributes & attribute::ReadOnly) != 0 && fstat(fd, &info) == 0) {
        fchmod(fd, info.st_mode & 0555);
    }
    if (!emptied) {
        const int error = errno;
        begin_handle_call(*handle_entry(opened.ax));
        const std::uint16_t code = dos_error_from_errno(error);
        dos_close(opened.ax);
        return dos_failure(code);
    }
    return opened;
}

DosResult dos_close(std::uint16_t handle) {
    HandleEntry* entry = handle_entry(handle);
    if (entry == nullptr) return dos_failure(dos_error::InvalidHandle);
    // A new file closed before it was put in place is thrown away.
    if (!entry->temp_path.empty()) unlink(entry->temp_path.c_str());
    // The host may report only at close that data never reached the disk.
    const bool lost = entry->kind == HandleKind::File && close(entry->fd) != 0 && errno != EINTR;
    const int error = errno;
    if (lost) begin_handle_call(*entry);
    const std::uint16_t code = lost ? dos_error_from_errno(error, dos_error::WriteFault) : 0;
    release_handle(handle);
    if (lost) return dos_failure(code);
    return success();
}

DosResult dos_read(std::uint16_t handle, void* buffer, std::uint16_t count) {
    HandleEntry* entry = handle_entry(handle);
    if (entry == nullptr) return dos_failure(dos_error::InvalidHandle);
    if (!entry->reads) return dos_failure(dos_error::AccessDenied);
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    switch (entry->kind) {
        case HandleKind::Console:
            return success(static_cast<std::uint16_t>(console_device().read(bytes, count)));
        case HandleKind::Null:
        case HandleKind::Closed:
            return success(0);
        case HandleKind::File:
            break;
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = read(entry->fd, bytes + done, count - done);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            if (done > 0) break;
            const int error = errno;
            begin_handle_call(*entry);
            return dos_failure(dos_error_from_errno(error, dos_error::ReadFault));
        }
        done += static_cast<std::size_t>(got);
    }
    // Data found past what was the end: another program appended, so the position rules.
    if (done > 0) set_at_end(*entry, false);
    return success(static_cast<std::uint16_t>(done));
}

DosResult dos_write(std::uint16_t handle, const void* buffer, std::uint16_t count) {
    HandleEntry* entry = handle_entry(handle);
    if (entry == nullptr) return dos_failure(dos_error::InvalidHandle);
    if (!entry->writes) return dos_failure(dos_error::AccessDenied);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    switch (entry->kind) {
        case HandleKind::Console:
            console_device().write(bytes, count);
            return success(count);
        case HandleKind::Null:
        case HandleKind::Closed:
            return success(count);
        case HandleKind::File:
            break;
    }
    if (count == 0) {
        // Writing nothing sets the file's end at the current position, as DOS does.
        const off_t here = lseek(entry->fd, 0, SEEK_CUR);
        if (here < 0 || ftruncate(entry->fd, here) != 0) {
            const int error = errno;
            begin_handle_call(*entry);
            return dos_failure(dos_error_from_errno(error, dos_error::WriteFault));
        }
        return success(0);
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = write(entry->fd, bytes + done, count - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            begin_handle_call(*entry);
            note_host_errno(error);
            // A full disk is a short count, not an error: the caller compares counts.
            if (done > 0 || error == ENOSPC || error == EFBIG) break;
            return dos_failure(dos_error_from_errno(error, dos_error::WriteFault));
        }
        if (put == 0) break;  // the host takes nothing and says no more: a short count
        done += static_cast<std::size_t>(put);
    }
    return success(static_cast<std::uint16_t>(done));
}

void note_handle_shortfall(std::uint16_t handle, std::string_view what) {
    const HandleEntry* entry = handle_entry(handle);
    if (entry == nullptr || entry->kind != HandleKind::File) return;
    begin_handle_call(*entry);
    note_host_reason(what);
}

DosResult dos_seek(std::uint16_t handle, std::uint8_t method, std::uint32_t offset) {
    HandleEntry* entry = handle_entry(handle);
    if (entry == nullptr) return dos_failure(dos_error::InvalidHandle);
    if (method > 2) return dos_failure(dos_error::InvalidFunction);
    if (entry->kind != HandleKind::File) return success(0);
    // The end as this seek finds it; a program appending meanwhile moves it further.
    struct stat info {};
    const std::int64_t end = fstat(entry->fd, &info) == 0 ? info.st_size : -1;
    std::int64_t target = offset;
    if (method != 0) {
        const off_t base = lseek(entry->fd, 0, method == 1 ? SEEK_CUR : SEEK_END);
        if (base < 0) return dos_failure(dos_error_from_errno(errno));
        // From the current position or the end the offset is signed, as in CX:DX.
        target = static_cast<std::int64_t>(base) + static_cast<std::int32_t>(offset);
    }
    if (target < 0 || target > 0xFFFFFFFFLL) return dos_failure(dos_error::SeekError);
    if (lseek(entry->fd, static_cast<off_t>(target), SEEK_SET) < 0) {
        return dos_failure(dos_error_from_errno(errno));
    }
    set_at_end(*entry, target == end || (method == 2 && offset == 0));
    DosResult result = success(static_cast<std::uint16_t>(target & 0xFFFF));
    result.dx = static_cast<std::uint16_t>(target >> 16);
    return result;
}

}  // namespace pc
