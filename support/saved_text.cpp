#include "support/saved_text.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <limits>
#include <new>
#include <string>

#include "common/lstring.h"
#include "platform/dos/program.h"
#include "support/standard_output.h"

namespace {

constexpr std::uint16_t HeapTrashed = 200;
constexpr std::uint16_t HeapOverflow = 203;
constexpr std::size_t HeapReserve = 100;

// A Linux heap grows on demand up to the process's data limit, so the room left below that
// limit stands for the largest free heap block; without a limit there is always enough.
std::uint64_t largest_free_heap_block() {
    rlimit limit{};
    if (getrlimit(RLIMIT_DATA, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::uint64_t>::max();
    unsigned long size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return std::numeric_limits<std::uint64_t>::max();
    int fields = std::fscanf(statm, "%lu %lu %lu %lu %lu %lu", &size, &resident, &shared, &text,
                             &library, &data);
    std::fclose(statm);
    if (fields != 6) return std::numeric_limits<std::uint64_t>::max();
    std::uint64_t used = std::uint64_t{data} * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

// The block is kept behind one hidden copy of its length, so that a trashed length byte is
// caught without reading past the block for the guard.
std::uint8_t* allocation_of(SavedText text) {
    return text - 1;
}

}  // namespace

void savestr(SavedText& text, std::string_view value) {
    free_saved_text(text);
    LString<255> kept = value;
    std::size_t length = kept.size();
    if (largest_free_heap_block() < length + HeapReserve) {
        std::string line = "out of heap, savestr: [";
        line += kept.view();
        line += "]";
        write_standard_line(line);
    }
    auto* allocation = new (std::nothrow) std::uint8_t[length + 3];
    if (allocation == nullptr) pc::runtime_error(HeapOverflow);
    allocation[0] = static_cast<std::uint8_t>(length);
    text = allocation + 1;
    kept.to_image(text);
    text[length + 1] = static_cast<std::uint8_t>(length);
}

void append_saved_text(SavedText& text, std::string_view value) {
    LString<255> joined = saved_text_view(text);
    joined += LString<128>(value).view();
    savestr(text, joined);
}

void free_saved_text(SavedText& text) {
    if (text == nullptr) return;
    std::uint8_t length = allocation_of(text)[0];
    if (text[0] != length || text[length + 1] != length) pc::runtime_error(HeapTrashed);
    delete[] allocation_of(text);
    text = nullptr;
}

std::string_view saved_text_view(const SavedText& text) {
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text + 1), text[0]};
}
