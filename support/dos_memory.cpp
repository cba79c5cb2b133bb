#include "support/dos_memory.h"

#include <map>
#include <string>

#include "platform/dos/dos_memory.h"
#include "platform/dos/program.h"
#include "platform/host/host_log.h"
#include "support/standard_output.h"

namespace {

constexpr int MemoryFailure = 99;
constexpr std::uint16_t AllParagraphs = 0xFFFF;

// DOS knows a block by its paragraph, the owner by its host address.
std::map<const std::uint8_t*, std::uint16_t> BlockSegments;

// DOS memory exhausted or corrupted: the one-line message, then the program ends.
[[noreturn]] void memory_failure(std::string_view line, std::string_view host_detail) {
    write_standard_line(line);
    pc::host_log(pc::HostLogLevel::Error, line, host_detail);
    pc::end_program(MemoryFailure);
}

}  // namespace

void dos_getmem(std::uint8_t*& block, std::uint16_t size) {
    auto paragraphs = static_cast<std::uint16_t>((std::uint32_t{size} + 15) / 16);
    pc::DosResult r = pc::dos_allocate(paragraphs);
    if (r.failed) {
        memory_failure("dos_getmem: can't allocate " + std::to_string(size) + " bytes.",
                       "the PC's DOS memory is PC_DOSMEM bytes");
    }
    block = pc::dos_block_address(r.ax);
    BlockSegments[block] = r.ax;
}

void dos_freemem(std::uint8_t*& block) {
    if (block == nullptr) return;
    auto known = BlockSegments.find(block);
    if (known == BlockSegments.end() || pc::dos_free(known->second).failed) {
        memory_failure("dos_freemem: dispose failure", {});
    }
    BlockSegments.erase(known);
    block = nullptr;
}

// No pool below 1 MiB has FFFFh paragraphs free, so DOS refuses and names the largest.
std::uint32_t dos_largest_block() {
    return std::uint32_t{pc::dos_allocate(AllParagraphs).bx} * 16;
}
