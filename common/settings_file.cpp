#include "common/settings_file.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/console/crt.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_search.h"
#include "platform/dos/dos_whole_files.h"
#include "platform/dos/program.h"

namespace {

constexpr std::uint16_t RecordSize = RegSettings::size;
// Read/write access without sharing flags: a read-only file cannot be opened.
constexpr std::uint8_t SettingsOpenMode = pc::open_mode::ReadWrite | pc::open_mode::Compatibility;
constexpr std::uint16_t EveryAttribute = 0x3F;
constexpr std::uint16_t ShortReadError = 100;
constexpr std::uint16_t WriteError = 101;
constexpr int OpenTries = 5;
constexpr int OpenRetryMs = 3000;

std::uint16_t checked(const pc::DosResult& result) {
    if (result.failed) pc::runtime_error(result.ax);
    return result.ax;
}

// Gives the handles back before the program ends, so no handle outlives a failure (and a
// new file not yet in place goes with its handle).
[[noreturn]] void fail(std::uint16_t number, std::initializer_list<std::uint16_t> handles) {
    for (std::uint16_t handle : handles) pc::dos_close(handle);
    pc::runtime_error(number);
}

// The directory entry of the file, whatever its attributes.
std::optional<pc::FindData> find_settings_file() {
    pc::FindData found;
    if (pc::dos_find_first(SettingsFileName, EveryAttribute, found).failed) return std::nullopt;
    return found;
}

// The setup program's open. A refusal may be another program's open of the moment (a door
// reading the file, another regsetup saving it): waited out as the door waits, five tries
// 3 seconds apart. A read-only file or a directory is refused at once.
std::uint16_t open_settings_file() {
    for (int attempt = 1;; ++attempt) {
        const pc::DosResult opened = pc::dos_open(SettingsFileName, SettingsOpenMode);
        if (!opened.failed) return opened.ax;
        const auto found = find_settings_file();
        constexpr std::uint8_t ForGood = pc::attribute::ReadOnly | pc::attribute::Directory;
        const bool for_now =
            opened.ax == pc::dos_error::AccessDenied && found && (found->attribute & ForGood) == 0;
        if (!for_now || attempt == OpenTries) pc::runtime_error(opened.ax);
        pc::crt_delay(OpenRetryMs);
    }
}

// Reads up to one record from the start of the file; returns the bytes read.
std::uint16_t read_record(std::uint16_t handle, RegSettings::Image& image) {
    pc::DosResult got = pc::dos_read(handle, image.data(), RecordSize);
    if (got.failed) fail(got.ax, {handle});
    return got.ax;
}

// One call, so the record reaches the disk whole or the write reports a short count.
bool write_record(std::uint16_t handle, const RegSettings::Image& image) {
    pc::DosResult put = pc::dos_write(handle, image.data(), RecordSize);
    return !put.failed && put.ax == RecordSize;
}

// What the old file holds beyond its first record goes over to the new one unchanged.
void copy_tail(std::uint16_t from, std::uint16_t to) {
    if (pc::DosResult at = pc::dos_seek(from, 0, RecordSize); at.failed) fail(at.ax, {to, from});
    std::array<std::uint8_t, 32768> chunk{};
    for (;;) {
        const pc::DosResult got = pc::dos_read(from, chunk.data(), chunk.size());
        if (got.failed) fail(got.ax, {to, from});
        if (got.ax == 0) return;
        const pc::DosResult put = pc::dos_write(to, chunk.data(), got.ax);
        if (put.failed || put.ax != got.ax) fail(WriteError, {to, from});
    }
}

RegSettings read_existing_settings() {
    return read_settings_from(open_settings_file());
}

RegSettings create_settings_file() {
    RegSettings settings = default_settings();
    // Complete before it has its name: a failure leaves no half file for later runs.
    const std::uint16_t fresh = checked(pc::dos_create_unnamed(SettingsFileName));
    if (!write_record(fresh, settings.image())) fail(WriteError, {fresh});
    const pc::DosResult placed = pc::dos_commit_unnamed(fresh, false);
    if (!placed.failed) return settings;
    // Another regsetup made the file at the same moment: its record is the one to edit.
    if (placed.ax == pc::dos_error::AccessDenied && find_settings_file()) {
        return read_existing_settings();
    }
    pc::runtime_error(placed.ax);
}

}  // namespace

RegSettings read_settings_from(std::uint16_t handle) {
    RegSettings settings;
    if (const std::uint16_t got = read_record(handle, settings.image()); got < RecordSize) {
        const std::string size = std::to_string(got) + (got == 1 ? " byte" : " bytes");
        pc::note_handle_shortfall(handle, size + ", shorter than a record");
        fail(ShortReadError, {handle});
    }
    checked(pc::dos_close(handle));
    return settings;
}

RegSettings load_or_create_settings() {
    return find_settings_file() ? read_existing_settings() : create_settings_file();
}

void save_settings(const RegSettings& settings) {
    // Held open through the save, so that a second regsetup saving waits its turn.
    const std::uint16_t old = open_settings_file();
    const pc::DosResult made = pc::dos_create_unnamed(SettingsFileName);
    if (made.failed) fail(made.ax, {old});
    const std::uint16_t fresh = made.ax;
    if (!write_record(fresh, settings.image())) fail(WriteError, {fresh, old});
    copy_tail(old, fresh);
    const pc::DosResult placed = pc::dos_commit_unnamed(fresh, true);
    if (placed.failed) fail(placed.ax, {old});
    checked(pc::dos_close(old));
}
