/*
 * Translates a host errno into the DOS code a program sees, noting the errno first because several
 * host reasons share one code.
 */
#include "platform/dos/dos_errors.h"

#include <cerrno>

#include "platform/host/host_failure.h"

namespace pc {

std::uint16_t dos_error_from_errno(int error, std::uint16_t io_fault) {
    note_host_errno(error);
    switch (error) {
        case ENOENT:
            return dos_error::FileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return dos_error::PathNotFound;
        case EMFILE:
        case ENFILE:
            return dos_error::TooManyOpenFiles;
        case EBADF:
            return dos_error::InvalidHandle;
        case EXDEV:
            return dos_error::NotSameDevice;
        case ENOMEM:
            return dos_error::NotEnoughMemory;
        // The caller chooses this code: dos_read passes 30, dos_write 29, and a call that passes
        // nothing gets 5.
        case EIO:
            return io_fault;
        default:  // EACCES, EPERM, EISDIR, EEXIST, EROFS, EBUSY, ENOSPC, ...
            return dos_error::AccessDenied;
    }
}

}  // namespace pc
