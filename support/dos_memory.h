#pragma once
// DOS memory blocks for large or long-lived buffers; exhaustion is fatal (exit code 99).
#include <cstdint>

// A block pointer: nil is nullptr.
void dos_getmem(std::uint8_t*& block, std::uint16_t size);
void dos_freemem(std::uint8_t*& block);
std::uint32_t dos_largest_block();
