#pragma once
// DOS directory search (interrupt 21h, functions 4Eh and 4Fh) over a host directory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_files.h"

namespace pc {

// The disk transfer area of a directory search.
struct FindData {
    std::uint8_t attribute = 0;
    std::uint16_t time = 0;  // DOS packed time
    std::uint16_t date = 0;  // DOS packed date
    std::uint32_t size = 0;
    std::string name;  // as stored on the host
    // search state
    std::string host_directory;
    std::string pattern;
    std::uint16_t wanted = 0;
    std::size_t next_index = 0;
};
// 4Eh / 4Fh: wildcards * and ? in the last component; normal files always match, hidden,
// system, volume-label and directory entries only when their bit is in the mask.
DosResult dos_find_first(std::string_view pattern, std::uint16_t attributes, FindData& dta);
DosResult dos_find_next(FindData& dta);

}  // namespace pc
