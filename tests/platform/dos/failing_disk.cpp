/*
 * Replaces the host's write for the whole test program: while a FailingDisk lives, regular files
 * share one budget of bytes, and once it is spent, writes to them return -1 with the chosen errno.
 */
#include "tests/platform/dos/failing_disk.h"

#include <errno.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace {

struct Disk {
    bool failing = false;
    std::size_t room = 0;
    int error = 0;
};
Disk disk;

bool on_disk(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

FailingDisk::FailingDisk(std::size_t room, int error) {
    disk = {true, room, error};
}

FailingDisk::~FailingDisk() {
    disk = {};
}

// The host's write, for every caller in the test program.
extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    const bool counted = disk.failing && on_disk(fd);
    if (counted) {
        if (disk.room == 0 && count > 0) {
            errno = disk.error;
            return -1;
        }
        // With 3 bytes of room a write of 10 puts 3 and reports 3; the next one fails.
        count = std::min(count, disk.room);
    }
    // Goes straight to the kernel, as calling write here would recurse.
    const auto put = static_cast<ssize_t>(syscall(SYS_write, fd, bytes, count));
    if (counted && put > 0) disk.room -= static_cast<std::size_t>(put);
    return put;
}
