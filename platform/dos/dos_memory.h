#pragma once
// DOS memory blocks (interrupt 21h, functions 48h and 49h) from a pool of paragraphs.
// The pool holds PC_DOSMEM bytes (default 393216), taken first-fit; every block is preceded
// by an arena header, so freeing a bad block or a trashed arena is detected as on DOS.
#include <cstdint>

#include "platform/dos/dos_errors.h"

namespace pc {

// 48h: ax = segment of a block of the given paragraphs; on failure ax = 8 and bx = the
// largest free block in paragraphs.
DosResult dos_allocate(std::uint16_t paragraphs);
// 49h: ax = 9 for a segment that is not a block, 7 when the arena is trashed.
DosResult dos_free(std::uint16_t segment);
// The host address of the first byte of a block (segment:0000).
std::uint8_t* dos_block_address(std::uint16_t segment);
// Empties the pool and sizes it anew (tests; PC_DOSMEM is read at the first use otherwise).
// The pool ends where a segment number does, a little below 1 MiB.
void reset_dos_memory(std::uint32_t bytes);
// The pool size PC_DOSMEM asks for: a decimal byte count; 393216 when unset or not a number.
std::uint32_t dos_memory_setting();

}  // namespace pc
