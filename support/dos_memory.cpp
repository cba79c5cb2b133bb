#include "support/dos_memory.h"

#include <map>
#include <string>

#include "platform/dos_memory.h"
#include "platform/program.h"
#include "support/standard_output.h"

namespace {

constexpr int MemoryFailure = 99;
constexpr std::uint16_t AllParagraphs = 0xFFFF;

// DOS knows a block by its paragraph, the owner by its host address.
std::map<const std::uint8_t*, std::uint16_t> BlockSegments;

}  // namespace

void dos_getmem(std::uint8_t*& block, std::uint16_t size) {
    auto paragraphs = static_cast<std::uint16_t>((std::uint32_t{size} + 15) / 16);
    pc::DosResult r = pc::dos_allocate(paragraphs);
    if (r.failed) {
        write_standard_line("dos_getmem: can't allocate " + std::to_string(size) + " bytes.");
        pc::end_program(MemoryFailure);
    }
    block = pc::dos_block_address(r.ax);
    BlockSegments[block] = r.ax;
}

void dos_freemem(std::uint8_t*& block) {
    if (block == nullptr) return;
    auto known = BlockSegments.find(block);
    if (known == BlockSegments.end() || pc::dos_free(known->second).failed) {
        write_standard_line("dos_freemem: dispose failure");
        pc::end_program(MemoryFailure);
    }
    BlockSegments.erase(known);
    block = nullptr;
}

// No pool below 1 MiB has FFFFh paragraphs free, so DOS refuses and names the largest.
std::uint32_t dos_largest_block() {
    return std::uint32_t{pc::dos_allocate(AllParagraphs).bx} * 16;
}
