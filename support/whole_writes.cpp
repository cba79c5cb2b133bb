#include "support/whole_writes.h"

#include <vector>

#include "support/dos_file_calls.h"
#include "support/timing.h"

namespace {

constexpr std::int32_t TickMs = 55;
constexpr std::int32_t LockWaitMs = 15000;  // as long as five tries of an open

// A write of nothing sets the file's end where the handle stands.
void cut_at(std::int16_t handle, std::uint32_t length) {
    handle_seek_to(handle, length);
    handle_write(handle, "", 0);
}

void create_whole(std::string_view name, const void* bytes, std::uint16_t count) {
    std::int16_t handle = handle_create_unnamed(name);
    if (handle == -1) return;
    handle_write(handle, bytes, count);
    if (short_write()) {
        handle_close(handle);  // the new file goes; nothing had the name
        return;
    }
    handle_commit(handle, false);
}

}  // namespace

void lock_for_writing(std::int16_t handle) {
    for (std::int32_t waited = 0; !handle_lock(handle); waited += TickMs) {
        if (waited >= LockWaitMs) {
            report_dos_error("LOCK");
            return;
        }
        pause_ms(TickMs);
    }
}

bool handle_write_whole(std::int16_t handle, std::uint32_t offset, const void* bytes,
                        std::uint16_t count) {
    const std::uint32_t old_end = handle_seek_end(handle);
    std::vector<std::uint8_t> old(count);
    handle_seek_to(handle, offset);
    std::int32_t kept = handle_read(handle, old.data(), count);
    if (kept < 0) kept = 0;
    handle_seek_to(handle, offset);
    handle_write(handle, bytes, count);
    if (!short_write()) return true;
    handle_seek_to(handle, offset);
    handle_write(handle, old.data(), static_cast<std::uint16_t>(kept));
    if (old_end < offset + count) cut_at(handle, old_end);
    return false;
}

void write_file_whole(std::string_view name, const void* bytes, std::uint16_t count) {
    std::int16_t handle = handle_rewrite(name);
    if (handle == -1) {
        if (last_dos_error() == pc::dos_error::FileNotFound) create_whole(name, bytes, count);
        return;
    }
    if (handle_write_whole(handle, 0, bytes, count) && handle_seek_end(handle) > count) {
        cut_at(handle, count);
    }
    handle_close(handle);
}
