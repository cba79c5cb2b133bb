/*
 * Judges the mode bits first, then asks access(), which goes by the real user ID.
 */
#include "platform/host_files.h"

#include <unistd.h>

namespace pc {

bool host_read_only(const std::string& path, const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return access(path.c_str(), W_OK) != 0;
}

}  // namespace pc
