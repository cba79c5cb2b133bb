#include "session/user_record.h"

#include <string>

#include "platform/host/host_failure.h"
#include "platform/host/host_log.h"
#include "services/fatal_error.h"
#include "support/dos_file_calls.h"
#include "support/number_text.h"
#include "support/text_utils.h"
#include "support/whole_writes.h"

namespace {

using Name = LString<userrec::UserName.size>;

std::string_view users_path() {
    return saved_text_view(PcboardDat.UsersPath);
}

std::int16_t open_users() {
    return handle_open(users_path(), 2);
}

// 16-bit, as PCBoard counts: record 0 is record 65535, far beyond the end.
std::uint16_t record_index(std::uint16_t number) {
    return static_cast<std::uint16_t>(number - 1);
}

Name trimmed(std::string_view name) {
    Name text = name;
    trim_right(text);
    return text;
}

// PCBoard pads names with blanks and keeps them in upper case, a board's tools may not.
bool same_name(std::string_view a, std::string_view b) {
    Name x = trimmed(a);
    Name y = trimmed(b);
    upcase_text(x);
    upcase_text(y);
    return x == y.view();
}

[[noreturn]] void bad_record(const std::string& file, std::uint16_t number,
                             const std::string& why) {
    report_error("Error reading USER record",
                 file + ": record " + std::to_string(number) + " " + why);
}

// Said where a sysop looks, as the caller was told the upgrade was recorded.
void report_lost_record(std::uint16_t number) {
    LString<255> text = "USERS record ";
    text += word_to_text(number);
    text += " not written back: ";
    text += users_path();
    const std::string detail = host_failure_detail();
    pc::host_log(pc::HostLogLevel::Error, text, detail);
    if (!detail.empty()) {
        text += " (";
        text += detail;
        text += ")";
    }
    note_error(text);
}

}  // namespace

void load_user_record(UserRecordImage& buffer, std::uint16_t number,
                      std::optional<std::string_view> owner) {
    std::int16_t handle = open_users();
    if (handle == -1) cant_open();
    const std::string file = pc::last_host_call_name() + ": " + pc::last_host_call_path();
    const std::uint32_t length = handle_seek_end(handle);
    handle_seek_record(handle, record_index(number), userrec::Size, 0);
    std::int32_t count = handle_read(handle, buffer.bytes.data(), userrec::Size);
    handle_close(handle);
    const std::string bytes = std::to_string(length) + " bytes";
    if (length % userrec::Size != 0)
        bad_record(file, number, "of a file of " + bytes + ", not whole 400-byte records");
    if (count != userrec::Size) bad_record(file, number, "is not in the file's " + bytes);
    const std::string_view name = buffer.text(userrec::UserName);
    if (owner && !same_name(name, *owner)) {
        bad_record(file, number,
                   "holds \"" + trimmed(name).str() + "\", PCBOARD.SYS names \"" +
                       trimmed(*owner).str() + "\"");
    }
}

void save_user_record(const UserRecordImage& buffer, std::uint16_t number) {
    if (number == 0) return;
    std::int16_t handle = open_users();
    if (handle == -1) {
        report_lost_record(number);
        return;
    }
    // In place, as other nodes write their callers' records meanwhile; a write the disk
    // does not take whole gives the record its old bytes back.
    const bool written =
        handle_write_whole(handle, std::uint32_t{record_index(number)} * userrec::Size,
                           buffer.bytes.data(), userrec::Size);
    handle_close(handle);
    if (!written) report_lost_record(number);
}
