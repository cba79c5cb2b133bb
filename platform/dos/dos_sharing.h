#pragma once
// The DOS sharing table, kept among all processes of the host with open-file-description
// locks on marker bytes far beyond any real data.
#include <cstdint>

namespace pc {

struct ShareRequest {
    bool reads = false;
    bool writes = false;
    std::uint8_t share_mode = 0;  // bits 4-6 of the open mode
    bool read_only_file = false;
};

// Records this open (fd) in the file's sharing state; false when it conflicts with an open
// already there (the caller then closes fd, which takes the record back). Files that are
// not regular, or whose file system keeps no locks, share freely.
bool take_share_place(int fd, const ShareRequest& request);

}  // namespace pc
