#include "platform/host/host_files.h"

#include <unistd.h>

#include <cerrno>

#include "platform/host/host_failure.h"

namespace pc {

bool host_read_only(const std::string& path, const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return access(path.c_str(), W_OK) != 0;
}

bool refused_not_regular(const struct stat& info) {
    const char* kind = nullptr;
    switch (info.st_mode & S_IFMT) {
        case S_IFREG:
            return false;
        case S_IFDIR:
            note_host_errno(EISDIR);
            return true;
        case S_IFIFO:
            kind = "a FIFO";
            break;
        case S_IFCHR:
            kind = "a character device";
            break;
        case S_IFBLK:
            kind = "a block device";
            break;
        case S_IFSOCK:
            kind = "a socket";
            break;
        default:
            kind = "of an unknown kind";
            break;
    }
    note_host_reason(std::string("not a regular file: ") + kind);
    return true;
}

}  // namespace pc
