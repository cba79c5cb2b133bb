// DOS region locks (5Ch) as open-file-description locks on the host file.
#include "platform/dos/dos_locks.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_handles.h"

namespace pc {

namespace {

DosResult set_lock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length, short type) {
    const HandleEntry* entry = handle_entry(handle);
    if (entry == nullptr) return dos_failure(dos_error::InvalidHandle);
    // A device has nothing to keep others from; a lock of nothing locks nothing.
    if (entry->kind != HandleKind::File || length == 0) return {};
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = length;
    if (fcntl(entry->fd, F_OFD_SETLK, &lock) == 0) return {};
    if (errno == EAGAIN || errno == EACCES) return dos_failure(dos_error::LockViolation);
    return dos_failure(dos_error_from_errno(errno));
}

}  // namespace

DosResult dos_lock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length) {
    return set_lock(handle, offset, length, F_WRLCK);
}

DosResult dos_unlock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length) {
    return set_lock(handle, offset, length, F_UNLCK);
}

}  // namespace pc
