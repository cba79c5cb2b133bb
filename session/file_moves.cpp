/*
 * Moves a file by renaming it, or by copying and deleting where the rename fails, as it does
 * between drives. The source is deleted only after copy_file reports a full copy, so a failure
 * leaves it in place.
 */
#include <string>

#include "platform/dos/dos_name_ops.h"
#include "services/caller_log.h"
#include "session/door_exit.h"
#include "support/dos_file_calls.h"
#include "support/dos_memory.h"

namespace {

// Fits the 16-bit byte count of a DOS read or write.
constexpr std::uint16_t CopyBlock = 61440;

// Rewrites the first byte in place so the file carries the time of the hand-off. Errors
// are of no consequence here; an empty file is left as it is.
void renew_time_stamp(std::string_view name) {
    pc::DosResult opened = pc::dos_open(name, pc::open_mode::ReadWrite);
    if (opened.failed) return;
    std::uint8_t first = 0;
    pc::DosResult read = pc::dos_read(opened.ax, &first, 1);
    // The read moved the file position to 1, so it goes back to 0 before the same byte is written.
    if (!read.failed && read.ax == 1 && !pc::dos_seek(opened.ax, 0, 0).failed)
        pc::dos_write(opened.ax, &first, 1);
    pc::dos_close(opened.ax);
}

}  // namespace

void move_file(std::string_view source, std::string_view target) {
    if (pc::dos_rename(source, target).failed) {
        if (copy_file(source, target)) file_delete(source);
        return;
    }
    renew_time_stamp(target);
}

bool copy_file(std::string_view source, std::string_view target) {
    std::int16_t from = handle_open(source, 0);
    if (from == -1) return false;
    std::int16_t to = handle_create(target);
    if (to == -1) {
        handle_close(from);
        return false;
    }
    std::uint8_t* buffer = nullptr;
    dos_getmem(buffer, CopyBlock);
    bool failed = false;
    for (;;) {
        std::int32_t got = handle_read(from, buffer, CopyBlock);
        if (got < 0) {
            failed = true;
            break;
        }
        handle_write(to, buffer, static_cast<std::uint16_t>(got));
        if (short_write()) {
            failed = true;
            break;
        }
        // A block that is not full is the last one; a file of exactly 61440 bytes takes a second
        // round that reads 0.
        if (got != CopyBlock) break;
    }
    dos_freemem(buffer);
    handle_close(from);
    // The target is closed before a short copy is deleted.
    handle_close(to);
    if (!failed) return true;
    file_delete(target);
    log_event("Sorry, no disk space for " + std::string(target), true);
    return false;
}
