#include "session/user_record.h"

#include "services/fatal_error.h"
#include "support/dos_file_calls.h"
#include "support/whole_writes.h"

namespace {

constexpr std::uint16_t HighestRecord = 7999;

std::int16_t open_users() {
    return handle_open(saved_text_view(PcboardDat.UsersPath), 2);
}

// 16-bit, as PCBoard counts: record 0 is record 65535, far beyond the end.
std::uint16_t record_index(std::uint16_t number) {
    return static_cast<std::uint16_t>(number - 1);
}

}  // namespace

void load_user_record(UserRecordImage& buffer, std::uint16_t number) {
    std::int16_t handle = open_users();
    if (handle == -1) cant_open();
    handle_seek_record(handle, record_index(number), userrec::Size, 0);
    std::int32_t count = handle_read(handle, buffer.bytes.data(), userrec::Size);
    handle_close(handle);
    if (count != userrec::Size) report_error("Error reading USER record");
}

void save_user_record(const UserRecordImage& buffer, std::uint16_t number) {
    if (number == 0 || number > HighestRecord) return;
    std::int16_t handle = open_users();
    if (handle == -1) return;
    // In place, as other nodes write their callers' records meanwhile; a write the disk
    // does not take whole gives the record its old bytes back.
    handle_write_whole(handle, std::uint32_t{record_index(number)} * userrec::Size,
                       buffer.bytes.data(), userrec::Size);
    handle_close(handle);
}
