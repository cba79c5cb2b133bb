// DOS memory blocks: a chain of arenas over one pool of paragraphs, taken first-fit.
#include "platform/dos/dos_memory.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/environment.h"

namespace pc {

namespace {

constexpr std::uint32_t Paragraph = 16;
constexpr std::uint32_t DefaultBytes = 393216;
// The pool starts above DOS and the program, and ends below the 1 MiB a segment reaches.
constexpr std::uint16_t FirstArena = 0x0800;
// With the first header added, the largest pool ends at segment 0xFFFF, so end_segment() still
// fits in 16 bits.
constexpr std::uint32_t MostParagraphs = 0xFFFF - FirstArena - 1;
constexpr std::uint16_t OwnerPsp = 0x0700;  // blocks belong to the one program
constexpr std::uint8_t MiddleArena = 'M';
constexpr std::uint8_t LastArena = 'Z';

// An arena header is a paragraph: signature, owner (0 = free), size in paragraphs.
struct Pool {
    bool ready = false;
    std::vector<std::uint8_t> bytes;

    std::uint8_t* header(std::uint16_t arena) {
        return bytes.data() +
               std::size_t{static_cast<std::uint16_t>(arena - FirstArena)} * Paragraph;
    }
    std::uint16_t end_segment() const {
        return static_cast<std::uint16_t>(FirstArena + bytes.size() / Paragraph);
    }
    bool inside(std::uint16_t segment) const {
        return segment >= FirstArena && segment < end_segment();
    }
};
Pool pool;

std::uint8_t signature(std::uint8_t* h) {
    return h[0];
}
std::uint16_t owner(std::uint8_t* h) {
    return static_cast<std::uint16_t>(h[1] | h[2] << 8);
}
std::uint16_t size(std::uint8_t* h) {
    return static_cast<std::uint16_t>(h[3] | h[4] << 8);
}
// Clears the whole paragraph before filling it. The values arrive by copy, so a caller may pass
// the signature or size read from the very header it rewrites.
void set_arena(std::uint8_t* h, std::uint8_t sig, std::uint16_t who, std::uint16_t paragraphs) {
    std::fill(h, h + Paragraph, std::uint8_t{0});
    h[0] = sig;
    h[1] = static_cast<std::uint8_t>(who);
    h[2] = static_cast<std::uint8_t>(who >> 8);
    h[3] = static_cast<std::uint8_t>(paragraphs);
    h[4] = static_cast<std::uint8_t>(paragraphs >> 8);
}

Pool& ready_pool() {
    // A reset made before the first use wins: the setting is then not read.
    if (!pool.ready) reset_dos_memory(dos_memory_setting());
    return pool;
}

// One step along the chain: the arena after this one, or 0 at the end; false when the
// header is not an arena or runs past the pool.
struct Step {
    bool valid = false;
    std::uint16_t next = 0;
};
Step step(Pool& p, std::uint16_t arena) {
    if (!p.inside(arena)) return {};
    std::uint8_t* h = p.header(arena);
    // A size leaves out the header, hence the 1, and the sum is 32 bits wide so a damaged size
    // cannot wrap back into the pool. The last arena must end exactly at the pool's end: with 100
    // paragraphs, 0x0800 + 1 + 100 = 0x0865.
    const std::uint32_t after = std::uint32_t{arena} + 1 + size(h);
    if (signature(h) == LastArena) return {after == p.end_segment(), 0};
    if (signature(h) != MiddleArena || after >= p.end_segment()) return {};
    return {true, static_cast<std::uint16_t>(after)};
}

// Joins the free arenas that follow a free one into it.
void absorb_followers(Pool& p, std::uint16_t arena) {
    std::uint8_t* h = p.header(arena);
    while (signature(h) == MiddleArena) {
        const Step next = step(p, arena);
        if (!next.valid || next.next == 0) return;
        std::uint8_t* n = p.header(next.next);
        if (owner(n) != 0 || !step(p, next.next).valid) return;
        // The swallowed header becomes usable space as well: free arenas of 10 and 5 paragraphs
        // make one of 16. Taking the follower's signature passes on the 'Z' when it was the last,
        // which also ends the loop.
        set_arena(h, signature(n), 0, static_cast<std::uint16_t>(size(h) + 1 + size(n)));
    }
}

DosResult failure(std::uint16_t code, std::uint16_t bx = 0) {
    return {true, code, bx, 0};
}

}  // namespace

std::uint32_t dos_memory_setting() {
    const std::optional<std::string> text = get_env("PC_DOSMEM");
    // strtoull would accept leading blanks and a sign, turning "-1" into a huge number, so the
    // first character must be a digit.
    if (!text || text->empty() || text->front() < '0' || text->front() > '9') return DefaultBytes;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text->c_str(), &end, 10);
    if (*end != '\0') return DefaultBytes;
    return static_cast<std::uint32_t>(std::min<unsigned long long>(value, 0xFFFFFFFFu));
}

void reset_dos_memory(std::uint32_t bytes) {
    const std::uint32_t paragraphs = std::min(bytes / Paragraph, MostParagraphs);
    // The extra paragraph holds the first header: 393216 bytes give 24576 paragraphs to use and
    // 24577 in all. Every block is forgotten, and addresses from dos_block_address must not be
    // used after this.
    pool.bytes.assign(std::size_t{paragraphs + 1} * Paragraph, 0);
    set_arena(pool.bytes.data(), LastArena, 0, static_cast<std::uint16_t>(paragraphs));
    pool.ready = true;
}

DosResult dos_allocate(std::uint16_t paragraphs) {
    Pool& p = ready_pool();
    std::uint16_t largest = 0;
    for (std::uint16_t arena = FirstArena;;) {
        // Each header is checked before it is used, so damage beyond the block that is chosen goes
        // unnoticed by this call.
        const Step next = step(p, arena);
        if (!next.valid) return failure(dos_error::ArenaTrashed);
        std::uint8_t* h = p.header(arena);
        if (owner(h) == 0 && size(h) >= paragraphs) {
            if (size(h) > paragraphs) {
                // Split: the rest stays free behind the new block.
                const auto rest = static_cast<std::uint16_t>(arena + 1 + paragraphs);
                // The rest is written first, while h still holds the old signature and size.
                // Taking 10 of 100 paragraphs at 0x0800 leaves 89 at 0x080B; taking 99 leaves a
                // free arena of size 0.
                set_arena(p.header(rest), signature(h), 0,
                          static_cast<std::uint16_t>(size(h) - paragraphs - 1));
                set_arena(h, MiddleArena, OwnerPsp, paragraphs);
            } else {
                set_arena(h, signature(h), OwnerPsp, paragraphs);
            }
            return {false, static_cast<std::uint16_t>(arena + 1), 0, 0};
        }
        // A request for 0xFFFF paragraphs exceeds any pool, so on an intact chain it fails and
        // reports the largest free block.
        if (owner(h) == 0) largest = std::max(largest, size(h));
        if (next.next == 0) break;
        arena = next.next;
    }
    return failure(dos_error::NotEnoughMemory, largest);
}

DosResult dos_free(std::uint16_t segment) {
    Pool& p = ready_pool();
    std::uint16_t previous = 0;
    for (std::uint16_t arena = FirstArena;;) {
        const Step next = step(p, arena);
        if (!next.valid) return failure(dos_error::ArenaTrashed);
        if (arena + 1 == segment) {
            std::uint8_t* h = p.header(arena);
            if (owner(h) == 0) return failure(dos_error::InvalidBlock);
            set_arena(h, signature(h), 0, size(h));
            absorb_followers(p, arena);
            // Joining only runs forward, so a free arena in front has to absorb this one in a
            // second pass. Freeing 20 paragraphs between free arenas of 10 and 5 gives 26, then
            // 37.
            if (previous != 0 && owner(p.header(previous)) == 0) absorb_followers(p, previous);
            return {};
        }
        // The chain only climbs, so once the next arena is at or past the segment, no block can
        // start there: this catches a segment in the middle of a block.
        if (next.next == 0 || next.next >= segment) return failure(dos_error::InvalidBlock);
        previous = arena;
        arena = next.next;
    }
}

std::uint8_t* dos_block_address(std::uint16_t segment) {
    Pool& p = ready_pool();
    // Only the range is checked, not that a block starts here. The end segment itself is allowed
    // because a block of 0 paragraphs may sit there; its address is one past the pool and must not
    // be read or written.
    if (segment <= FirstArena || segment > p.end_segment()) return nullptr;
    return p.bytes.data() +
           std::size_t{static_cast<std::uint16_t>(segment - FirstArena)} * Paragraph;
}

}  // namespace pc
