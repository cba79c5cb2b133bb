#include "support/dos_file_calls.h"

#include <map>
#include <string>

#include "platform/dos/dos_locks.h"
#include "platform/dos/dos_name_ops.h"
#include "platform/dos/dos_search.h"
#include "platform/dos/dos_whole_files.h"
#include "platform/host/host_failure.h"
#include "platform/machine/clock.h"
#include "support/date_time.h"
#include "support/number_text.h"
#include "support/repeated_reports.h"
#include "support/text_utils.h"
#include "support/timing.h"

namespace {

constexpr int OpenTries = 5;
constexpr std::uint32_t OpenRetryMs = 3000;
constexpr std::uint32_t MsPerTick = 55;
constexpr std::uint16_t AllAttributes = 0x3F;
constexpr std::uint32_t WholeFile = 0xFFFFFFFF;  // every byte a DOS file can have

LString<64> CurrentName;

// The result area of the last DOS call of this layer.
struct LastCall {
    bool failed = false;
    std::uint16_t result = 0;  // handle, byte count, low word of a position or error code
    std::uint16_t high = 0;    // high word of a position
    std::uint16_t error = 0;   // kept when a report has replaced the result by -1
};
LastCall Last;
bool ShortWrite = false;
// Names whose opens failed every try, with the error of the last: a file polled or logged
// to again and again would hold the call up for the tries each time.
std::map<std::string, std::uint16_t, std::less<>> GaveUp;

void keep(const pc::DosResult& r) {
    Last.failed = r.failed;
    Last.result = r.ax;
    Last.high = r.failed ? 0 : r.dx;
    Last.error = r.failed ? r.ax : 0;
}

// The handle the last call opened, or -1 when it failed.
std::int16_t opened_handle() {
    return Last.failed ? std::int16_t{-1} : static_cast<std::int16_t>(Last.result);
}

// Cut to 64, trailing controls and blanks removed; an empty name would reach DOS as
// nothing, so it becomes the null device.
std::string_view take_name(std::string_view name) {
    CurrentName = name;
    trim_right(CurrentName);
    if (CurrentName.empty()) CurrentName = "Nul";
    return CurrentName.view();
}

LString<20> error_text(std::uint16_t code) {
    switch (code) {
        case pc::dos_error::FileNotFound:
            return "FILE NOT FOUND";
        case pc::dos_error::PathNotFound:
            return "DIR NOT FOUND";
        case pc::dos_error::TooManyOpenFiles:
            return "TOO MANY OPEN FILES";
        case pc::dos_error::AccessDenied:
            return "ACCESS DENIED";
        default:
            return word_to_text(code);
    }
}

// Polls the BIOS tick count; the count restarts at midnight, which ends the wait early.
// Every poll is reported, as any wait's pass is.
void wait_ticks_ms(std::uint32_t wanted, std::int32_t started_s) {
    std::uint32_t start = pc::bios_ticks() * MsPerTick;
    std::uint32_t now;
    do {
        if (OnWait != nullptr) OnWait(started_s);
        now = pc::bios_ticks() * MsPerTick;
    } while (now <= start + wanted && now >= start);
}

// The wait after a failed try, its keyboard time-out counted from the open's first wait.
// What answers the wait may make file calls of its own meanwhile (a line in the caller
// log): the open keeps its name and result.
void wait_after_try(std::int32_t& first_wait_s) {
    const LString<64> name = CurrentName;
    const LastCall last = Last;
    if (OnWait != nullptr && first_wait_s < 0) first_wait_s = seconds_since_midnight();
    wait_ticks_ms(OpenRetryMs, first_wait_s);
    CurrentName = name;
    Last = last;
}

// every_time: each of an open's tries is shown, so the sysop sees why the door waits.
void report_failure(std::string_view operation, bool every_time) {
    if (!Last.failed) return;
    std::string line = " DOS error [";
    line += error_text(Last.error).view();
    line += "] on file [";
    line += CurrentName.view();
    line += "] during [";
    line += operation;
    line += "]";
    show_report(CurrentName.view(), line, host_failure_detail(), every_time);
    Last.result = 0xFFFF;
}

}  // namespace

const LString<64>& current_file_name() {
    return CurrentName;
}
bool short_write() {
    return ShortWrite;
}
std::uint16_t last_dos_error() {
    return Last.error;
}
void init_dos_file_calls() {
    GaveUp.clear();
    init_repeated_reports();
}

std::string host_failure_detail() {
    std::string detail = pc::host_failure(CurrentName.view());
    const std::string& other = pc::last_host_call_name();
    if (detail.empty() && other != CurrentName.view()) {
        if (const std::string failure = pc::host_failure(other); !failure.empty())
            detail = other + ": " + failure;
    }
    return detail;
}

void report_dos_error(std::string_view operation) {
    report_failure(operation, false);
}

std::int16_t handle_open(std::string_view name, std::uint8_t access, std::uint8_t share) {
    std::int32_t first_wait_s = -1;
    for (int attempt = 1; attempt <= OpenTries; ++attempt) {
        const std::string_view dos_name = take_name(name);
        // Also after a wait, when an open that its checks made gave up on the same name.
        if (const auto failed = GaveUp.find(dos_name); failed != GaveUp.end()) {
            keep({true, failed->second, 0, 0});
            Last.result = 0xFFFF;
            return -1;
        }
        std::uint8_t mode = access;
        // Sharing modes came with DOS 3; deny-none lets the other nodes keep the file open.
        if ((pc::dos_version() & 0xFF) >= 3) mode = static_cast<std::uint8_t>(mode + share);
        keep(pc::dos_open(dos_name, mode));
        if (!Last.failed) return static_cast<std::int16_t>(Last.result);
        if (Last.error == pc::dos_error::FileNotFound) return -1;  // optional files are normal
        report_failure("OPEN", true);
        wait_after_try(first_wait_s);
    }
    GaveUp.emplace(CurrentName.view(), Last.error);
    return -1;
}

std::int16_t handle_create(std::string_view name) {
    keep(pc::dos_create(take_name(name), 0));
    report_dos_error("CREAT");
    return opened_handle();
}

std::int16_t handle_rewrite(std::string_view name) {
    keep(pc::dos_open(take_name(name), pc::open_mode::ReadWrite | pc::open_mode::DenyNone));
    if (Last.failed && Last.error == pc::dos_error::FileNotFound) return -1;
    report_dos_error("CREAT");
    return opened_handle();
}

std::int16_t handle_create_unnamed(std::string_view name) {
    keep(pc::dos_create_unnamed(take_name(name)));
    report_dos_error("CREAT");
    return opened_handle();
}

bool handle_commit(std::int16_t handle, bool replace) {
    keep(pc::dos_commit_unnamed(static_cast<std::uint16_t>(handle), replace));
    report_dos_error("CREAT");
    return !Last.failed;
}

bool handle_lock(std::int16_t handle) {
    keep(pc::dos_lock(static_cast<std::uint16_t>(handle), 0, WholeFile));
    return !Last.failed;
}

void handle_unlock(std::int16_t handle) {
    keep(pc::dos_unlock(static_cast<std::uint16_t>(handle), 0, WholeFile));
}

std::int16_t handle_open_or_create(std::string_view name) {
    keep(pc::dos_open_or_create(take_name(name),
                                pc::open_mode::ReadWrite | pc::open_mode::DenyNone));
    report_dos_error("CREAT");
    return opened_handle();
}

std::int32_t handle_read(std::int16_t handle, void* buffer, std::uint16_t count) {
    keep(pc::dos_read(static_cast<std::uint16_t>(handle), buffer, count));
    report_dos_error("READ");
    return Last.failed ? -1 : Last.result;
}

void handle_write(std::int16_t handle, const void* buffer, std::uint16_t count) {
    keep(pc::dos_write(static_cast<std::uint16_t>(handle), buffer, count));
    ShortWrite = Last.failed || Last.result < count;
    report_dos_error("WRITE");
}

void handle_seek(std::int16_t handle, std::uint16_t offset_high, std::uint16_t offset_low,
                 std::uint8_t method) {
    std::uint32_t offset = static_cast<std::uint32_t>(offset_high) << 16 | offset_low;
    keep(pc::dos_seek(static_cast<std::uint16_t>(handle), method, offset));
    report_dos_error("LSEEK");
}

void handle_seek_to(std::int16_t handle, std::uint32_t position) {
    handle_seek(handle, static_cast<std::uint16_t>(position >> 16),
                static_cast<std::uint16_t>(position), 0);
}

void handle_seek_record(std::int16_t handle, std::uint16_t record, std::uint16_t record_size,
                        std::uint8_t method) {
    std::uint32_t offset = static_cast<std::uint32_t>(record) * record_size;
    keep(pc::dos_seek(static_cast<std::uint16_t>(handle), method, offset));
    report_dos_error("RSEEK");
}

std::uint32_t handle_position() {
    return static_cast<std::uint32_t>(Last.high) << 16 | Last.result;
}

std::uint32_t handle_seek_end(std::int16_t handle) {
    handle_seek(handle, 0, 0, 2);
    return handle_position();
}

void handle_seek_text_end(std::int16_t handle) {
    const std::uint32_t end = handle_seek_end(handle);
    std::int64_t p = static_cast<std::int64_t>(end) - 1;
    if (p < 0) return;  // empty file: already at its end
    // The whole 32-bit position: a 24-bit cut would send files past 16 MiB back to the start.
    p &= 0xFFFFFF80;
    handle_seek_to(handle, static_cast<std::uint32_t>(p));
    std::uint8_t block[128];
    std::int32_t n = handle_read(handle, block, sizeof block);
    // A block that cannot be read shows no mark: the end, so that nothing is written over it.
    if (n < 0) p = end;
    for (std::int32_t i = 0; i < n && block[i] != 0x1A; ++i) ++p;
    handle_seek_to(handle, static_cast<std::uint32_t>(p));
}

void handle_close(std::int16_t handle) {
    keep(pc::dos_close(static_cast<std::uint16_t>(handle)));
}

void file_delete(std::string_view name) {
    keep(pc::dos_delete(take_name(name)));
}

bool file_exists(std::string_view name) {
    pc::FindData found;
    keep(pc::dos_find_first(take_name(name), AllAttributes, found));
    return !Last.failed;
}
