#include "common/settings_file.h"

#include <cstdint>

#include "platform/dos_files.h"
#include "platform/program.h"

namespace {

constexpr std::uint16_t RecordSize = RegSettings::size;
// Read/write access without sharing flags: a read-only file cannot be opened.
constexpr std::uint8_t SettingsOpenMode = pc::open_mode::ReadWrite | pc::open_mode::Compatibility;
constexpr std::uint16_t EveryAttribute = 0x3F;
constexpr std::uint16_t ShortReadError = 100;
constexpr std::uint16_t WriteError = 101;

std::uint16_t checked(const pc::DosResult& result) {
    if (result.failed) pc::runtime_error(result.ax);
    return result.ax;
}

// Gives the handle back before the program ends, so no handle outlives a failure.
[[noreturn]] void fail(std::uint16_t handle, std::uint16_t number) {
    pc::dos_close(handle);
    pc::runtime_error(number);
}

std::uint16_t open_settings_file() {
    return checked(pc::dos_open(SettingsFileName, SettingsOpenMode));
}

// Reads up to one record from the start of the file; returns the bytes read.
std::uint16_t read_record(std::uint16_t handle, RegSettings::Image& image) {
    pc::DosResult got = pc::dos_read(handle, image.data(), RecordSize);
    if (got.failed) fail(handle, got.ax);
    return got.ax;
}

// One call, so the record reaches the disk whole or the write reports a short count.
bool write_record(std::uint16_t handle, const RegSettings::Image& image) {
    pc::DosResult put = pc::dos_write(handle, image.data(), RecordSize);
    return !put.failed && put.ax == RecordSize;
}

// After a failed save: the bytes the file held go back, and a write of nothing at the old
// length cuts off whatever the failed write added beyond it.
void restore_record(std::uint16_t handle, const RegSettings::Image& before, std::uint16_t length) {
    if (pc::dos_seek(handle, 0, 0).failed) return;
    pc::dos_write(handle, before.data(), length);
    if (length < RecordSize) pc::dos_write(handle, before.data(), 0);
}

RegSettings create_settings_file() {
    RegSettings settings = default_settings();
    std::uint16_t handle = checked(pc::dos_create(SettingsFileName, 0));
    if (!write_record(handle, settings.image())) {
        // A half-written file would fail every later run; leave none behind.
        pc::dos_close(handle);
        pc::dos_delete(SettingsFileName);
        pc::runtime_error(WriteError);
    }
    checked(pc::dos_close(handle));
    return settings;
}

}  // namespace

RegSettings read_settings() {
    std::uint16_t handle = open_settings_file();
    RegSettings settings;
    if (read_record(handle, settings.image()) < RecordSize) fail(handle, ShortReadError);
    checked(pc::dos_close(handle));
    return settings;
}

RegSettings load_or_create_settings() {
    pc::FindData found;
    if (pc::dos_find_first(SettingsFileName, EveryAttribute, found).failed) {
        return create_settings_file();
    }
    return read_settings();
}

void save_settings(const RegSettings& settings) {
    std::uint16_t handle = open_settings_file();
    RegSettings::Image before{};
    std::uint16_t length = read_record(handle, before);
    pc::DosResult rewound = pc::dos_seek(handle, 0, 0);
    if (rewound.failed) fail(handle, rewound.ax);
    if (!write_record(handle, settings.image())) {
        restore_record(handle, before, length);
        fail(handle, WriteError);
    }
    checked(pc::dos_close(handle));
}
