#include "session/user_record.h"

#include "services/fatal_error.h"
#include "support/dos_file_calls.h"

namespace {

constexpr std::uint16_t HighestRecord = 7999;

std::int16_t open_users() {
    return handle_open(saved_text_view(PcboardDat.UsersPath), 2);
}

void seek_record(std::int16_t handle, std::uint16_t number) {
    // 16-bit, as PCBoard counts: record 0 seeks to record 65535, far beyond the end.
    handle_seek_record(handle, static_cast<std::uint16_t>(number - 1), userrec::Size, 0);
}

}  // namespace

void load_user_record(UserRecordImage& buffer, std::uint16_t number) {
    std::int16_t handle = open_users();
    if (handle == -1) cant_open();
    seek_record(handle, number);
    std::int32_t count = handle_read(handle, buffer.bytes.data(), userrec::Size);
    handle_close(handle);
    if (count != userrec::Size) report_error("Error reading USER record");
}

void save_user_record(const UserRecordImage& buffer, std::uint16_t number) {
    if (number == 0 || number > HighestRecord) return;
    std::int16_t handle = open_users();
    if (handle == -1) return;
    seek_record(handle, number);
    handle_write(handle, buffer.bytes.data(), userrec::Size);
    handle_close(handle);
}
