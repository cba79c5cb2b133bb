#pragma once
// What the PC's DOS reads off a host file's status.
#include <sys/stat.h>

#include <string>

namespace pc {

// A file DOS would call read-only: no write permission bit at all, or none for us (root
// writes anything, so the bits decide for it).
bool host_read_only(const std::string& path, const struct stat& info);

}  // namespace pc
