/*
 * Replaces bytes in files so that a write the disk does not take whole can be undone. An existing
 * file is written in place after its old bytes are kept in memory; a missing one is built without
 * a name and gets it only when complete. lock_for_writing is a separate step, for the caller to
 * take before writing to a shared file.
 */
#include "support/whole_writes.h"

#include "support/dos_file_calls.h"
#include "support/timing.h"

namespace {

constexpr std::int32_t TickMs = 55;
constexpr std::int32_t LockWaitMs = 15000;  // as long as five tries of an open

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

void write_over(std::string_view name, const void* bytes, std::uint16_t count, bool cut) {
    std::int16_t handle = handle_rewrite(name);
    if (handle == -1) {
        // Only a missing file is created; after another open error nothing is written.
        if (last_dos_error() == pc::dos_error::FileNotFound) create_whole(name, bytes, count);
        return;
    }
    // The cut comes after the new bytes are in, and a failed write skips it, so the old tail
    // survives. Writing 400 bytes over 500 leaves 400.
    if (handle_write_whole(handle, 0, bytes, count) && cut && handle_seek_end(handle) > count) {
        cut_file_at(handle, count);
    }
    handle_close(handle);
}

}  // namespace

void lock_for_writing(std::int16_t handle) {
    for (std::int32_t waited = 0; !handle_lock(handle); waited += TickMs) {
        // The 274th refused try, after 273 pauses counted as 15015 ms, gives up. The caller gets
        // no sign that the lock is not held.
        if (waited >= LockWaitMs) {
            report_dos_error("LOCK");
            return;
        }
        pause_ms(TickMs);
    }
}

OldBytes keep_old_bytes(std::int16_t handle, std::uint32_t offset, std::uint16_t count) {
    // Finding the length moves the handle to the end, hence the seek before the read; the read
    // moves it again, hence the second one.
    OldBytes old{offset, handle_seek_end(handle), std::vector<std::uint8_t>(count)};
    handle_seek_to(handle, offset);
    const std::int32_t kept = handle_read(handle, old.bytes.data(), count);
    // Fewer bytes are kept where the file ends early: 100 bytes long, offset 90 and count 20 keep
    // 10.
    old.bytes.resize(kept > 0 ? static_cast<std::size_t>(kept) : 0);
    handle_seek_to(handle, offset);
    return old;
}

bool put_back_old_bytes(std::int16_t handle, const OldBytes& old, std::uint32_t count) {
    bool whole = true;
    // With nothing kept, a write of zero bytes would set the file's end at offset.
    if (!old.bytes.empty()) {
        handle_seek_to(handle, old.offset);
        handle_write(handle, old.bytes.data(), static_cast<std::uint16_t>(old.bytes.size()));
        whole = !short_write();
    }
    if (old.end < old.offset + count) cut_file_at(handle, old.end);
    return whole;
}

// A write of nothing sets the file's end where the handle stands.
void cut_file_at(std::int16_t handle, std::uint32_t length) {
    handle_seek_to(handle, length);
    handle_write(handle, "", 0);
}

bool handle_write_whole(std::int16_t handle, std::uint32_t offset, const void* bytes,
                        std::uint16_t count) {
    const OldBytes old = keep_old_bytes(handle, offset, count);
    handle_write(handle, bytes, count);
    if (!short_write()) return true;
    put_back_old_bytes(handle, old, count);
    return false;
}

void write_file_whole(std::string_view name, const void* bytes, std::uint16_t count) {
    write_over(name, bytes, count, true);
}

void write_file_start(std::string_view name, const void* bytes, std::uint16_t count) {
    write_over(name, bytes, count, false);
}
