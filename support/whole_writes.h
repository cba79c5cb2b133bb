#pragma once
// Writes that another node, a crash or a full disk never leave half done.
#include <cstdint>
#include <string_view>
#include <vector>

// Locks the whole of a shared file for one piece of writing, waiting a tick at a time while
// another node holds it. After about as long as an open is retried the wait is reported
// ("LOCK") and given up: the writing then goes ahead, as losing it would be worse.
void lock_for_writing(std::int16_t handle);

// What a write at offset may cover, kept so that a write the disk does not take whole can be
// undone: the file's bytes from offset on (at most as many as the write), and its length.
struct OldBytes {
    std::uint32_t offset = 0;
    std::uint32_t end = 0;
    std::vector<std::uint8_t> bytes;
};
// Reads them and leaves the handle at offset, for the write.
OldBytes keep_old_bytes(std::int16_t handle, std::uint32_t offset, std::uint16_t count);
// After a failed write of count bytes at old.offset: the old bytes go back, and the old length
// where the write went past it. False when the disk takes not even the old bytes back.
bool put_back_old_bytes(std::int16_t handle, const OldBytes& old, std::uint32_t count);
// Sets the file's end at length.
void cut_file_at(std::int16_t handle, std::uint32_t length);

// Writes count bytes at offset in one DOS write, so that the file holds there either its
// old bytes or the new ones. When the disk does not take them all, the old bytes and the
// old length are put back. True when the new bytes are in the file.
bool handle_write_whole(std::int16_t handle, std::uint32_t offset, const void* bytes,
                        std::uint16_t count);

// Writes a small file anew, whole: over its old bytes in place (and cut to count bytes),
// or, when it does not exist, as a new file that takes its name complete. Failures are
// reported (as "CREAT" or "WRITE"), and the file then keeps its old bytes.
void write_file_whole(std::string_view name, const void* bytes, std::uint16_t count);
// As write_file_whole, but for the file's first count bytes only: the rest stays as it was.
void write_file_start(std::string_view name, const void* bytes, std::uint16_t count);
