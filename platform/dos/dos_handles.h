#pragma once
// The PC's DOS handle table, shared by the file services of platform/ (not by programs).
#include <cstdint>
#include <string>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"

namespace pc {

enum class HandleKind : std::uint8_t { Closed, Console, Null, File };

struct HandleEntry {
    HandleKind kind = HandleKind::Closed;
    int fd = -1;
    bool reads = false;
    bool writes = false;
    // Positioned at the file's end: writes then append at the end as it is at the moment
    // of the write, so that programs sharing a log never overwrite each other's lines.
    bool at_end = false;
    // The file's DOS name and host path, so that a failed call on the handle names it.
    std::string dos_name;
    std::string host_path;
    // A new file written whole (dos_create_unnamed): the host path it is to take, and the
    // name it has meanwhile where the host could not make it nameless.
    std::string commit_path;
    std::string temp_path;
};

// The open entry of a handle, or nullptr.
HandleEntry* handle_entry(std::uint16_t handle);
bool handle_free();
// Takes a free handle for entry: its number, or error 4 when all 20 are in use.
DosResult install_handle(HandleEntry entry);
// A handle on the null device or the console.
DosResult install_device(DosDevice device, bool reads, bool writes);
// Frees the handle without touching its host file.
void release_handle(std::uint16_t handle);

DosResult dos_failure(std::uint16_t code);
// A call on a handle is a call on its file: what the host says of it from here on is noted
// for the file's name and host path (platform/host/host_failure.h), whatever name was resolved
// last.
void begin_handle_call(const HandleEntry& entry);

}  // namespace pc
