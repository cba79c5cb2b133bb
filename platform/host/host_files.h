#pragma once
// What the PC's DOS reads off a host file's status.
#include <sys/stat.h>

#include <string>

namespace pc {

// A file DOS would call read-only: no write permission bit at all, or none for us (root
// writes anything, so the bits decide for it).
bool host_read_only(const std::string& path, const struct stat& info);

// DOS names files, and a host path may reach other things: a FIFO blocks whoever opens
// it, a device feeds reads without end or swallows writes, a directory holds no bytes.
// True for anything but a regular file, with the reason noted for the sysop ("not a
// regular file: a FIFO"; a directory gets the host's own word).
bool refused_not_regular(const struct stat& info);

}  // namespace pc
