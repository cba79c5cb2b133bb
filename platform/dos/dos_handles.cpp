/*
 * Keeps the one table that turns DOS handle numbers into entries holding a host descriptor or a
 * device kind. A slot is free exactly when its kind is Closed, and lookup, the free check,
 * installing and releasing all rest on that field. No descriptor is opened or closed here, so
 * dos_close must close the file before it releases the slot, which forgets the fd.
 */
#include "platform/dos/dos_handles.h"

#include <array>

#include "platform/dos/dos_names.h"
#include "platform/host/host_failure.h"

namespace pc {

namespace {

// DOS gives a process 20 handles; 0 to 2 are the console from the start.
constexpr std::size_t HandleCount = 20;

std::array<HandleEntry, HandleCount> make_table() {
    std::array<HandleEntry, HandleCount> table{};
    for (std::size_t i = 0; i < 3; ++i) {
        table[i].kind = HandleKind::Console;
        table[i].reads = table[i].writes = true;
    }
    return table;
}
std::array<HandleEntry, HandleCount> handles = make_table();

}  // namespace

HandleEntry* handle_entry(std::uint16_t handle) {
    if (handle >= HandleCount || handles[handle].kind == HandleKind::Closed) return nullptr;
    return &handles[handle];
}

bool handle_free() {
    for (const HandleEntry& entry : handles) {
        if (entry.kind == HandleKind::Closed) return true;
    }
    return false;
}

DosResult install_handle(HandleEntry entry) {
    for (std::size_t i = 0; i < HandleCount; ++i) {
        // The lowest free slot wins: the first file opened gets 3, but once handle 1 is closed the
        // next open gets 1.
        if (handles[i].kind != HandleKind::Closed) continue;
        handles[i] = std::move(entry);
        return {false, static_cast<std::uint16_t>(i), 0, 0};
    }
    return dos_failure(dos_error::TooManyOpenFiles);
}

DosResult install_device(DosDevice device, bool reads, bool writes) {
    HandleEntry entry;
    entry.kind = device == DosDevice::Null ? HandleKind::Null : HandleKind::Console;
    entry.reads = reads;
    entry.writes = writes;
    return install_handle(std::move(entry));
}

void release_handle(std::uint16_t handle) {
    if (HandleEntry* entry = handle_entry(handle)) *entry = HandleEntry{};
}

DosResult dos_failure(std::uint16_t code) {
    return {true, code, 0, 0};
}

void begin_handle_call(const HandleEntry& entry) {
    begin_host_call(entry.dos_name);
    note_host_path(entry.host_path);
}

}  // namespace pc
