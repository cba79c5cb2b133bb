// A USERS record as the door reads it at start-up and writes it back at exit. The input is
// the caller's record number as PCBOARD.SYS gives it (2 bytes, little-endian), a byte of
// the session (bit 0: subscription mode; bit 1: the caller registers; bits 2-7: the
// conference), then the USERS file. A file that is not whole records, a record that the
// file does not hold, or one whose name is not the caller's of PCBOARD.SYS (trailing
// blanks and the case of letters aside) ends the door with the fatal error and leaves the
// file as it was. Otherwise the image is the record's bytes, the session level is its own
// or its expired level, and the file written back holds the same bytes everywhere but
// where the layout says the door writes: the registration's fields, and the last
// conference when the conference is 40 or more.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/eligibility.h"
#include "fuzz/board_scratch.h"
#include "fuzz/clean_door.h"
#include "session/caller_level.h"
#include "support/saved_text.h"
#include "support/session_state.h"

namespace {

using board_scratch::check;

constexpr std::size_t HeaderSize = 3;
constexpr std::string_view CallersName = "SAMPLE ONE";  // as PCBOARD.SYS names the caller
constexpr int FatalExit = 99;
constexpr std::uint8_t ConferenceLimit = 40;

// The registration: values that show every byte of each field in the record.
constexpr std::uint8_t NewLevel = 0xA5;
constexpr ConfFlags NewConferences{0x81, 0x00, 0xFF, 0x10, 0x7E};
constexpr std::int16_t Credits = -2;
constexpr std::int16_t Debits = 0x1234;
constexpr MbfDouble DailyDebit{0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x85, 0x95};
constexpr MbfDouble TotalDebit{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x8B};
constexpr MbfDouble TotalCredit{0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xA0};
constexpr std::string_view NextYear = "250517";  // the clock stands at 17 May 2024

void put_at(std::string& record, std::size_t at, std::string_view bytes) {
    std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<long>(at));
}
template <std::size_t N>
std::string_view bytes_of(const std::array<std::uint8_t, N>& value) {
    return {reinterpret_cast<const char*>(value.data()), N};
}
std::string word_bytes(std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

void register_caller() {
    Settings.set_file_credits(Credits);
    Settings.set_file_debits(Debits);
    Settings.set_daily_byte_debit(DailyDebit);
    Settings.set_total_download_debit(TotalDebit);
    Settings.set_total_upload_credit(TotalCredit);
    upgrade_user(NewLevel, NewConferences);
}

// The record as the upgrade leaves it, from the layout.
void registered(std::string& record) {
    record[userrec::SecurityLevel] = static_cast<char>(NewLevel);
    put_at(record, userrec::ConfRegFlags, bytes_of(NewConferences));
    put_at(record, userrec::ExpirationDate.offset, NextYear);
    put_at(record, userrec::UploadCount, word_bytes(Credits));
    put_at(record, userrec::DownloadCount, word_bytes(Debits));
    put_at(record, userrec::DailyDownloadBytes, bytes_of(DailyDebit));
    put_at(record, userrec::TotalDownloadBytes, bytes_of(TotalDebit));
    put_at(record, userrec::TotalUploadBytes, bytes_of(TotalCredit));
}

// The record's name field, from the layout: its first 25 bytes, the trailing ones of code
// 32 or less left out, in upper case.
std::string record_name(std::string_view record) {
    std::string name(record.substr(0, 25));
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32) name.pop_back();
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return name;
}

std::string image_bytes() {
    return {UserRecord.bytes.begin(), UserRecord.bytes.end()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    board_scratch::enter(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < HeaderSize) return 0;
    const auto number = static_cast<std::uint16_t>(data[0] | data[1] << 8);
    const std::uint8_t session = data[2];
    const std::string users(reinterpret_cast<const char*>(data + HeaderSize), size - HeaderSize);

    board_scratch::start_input();
    start_clean_door();
    const auto handles = board_scratch::open_handles();
    board_scratch::put("USERS", users);
    savestr(PcboardDat.UsersPath, std::string(board_scratch::Drive) + "\\USERS");
    PcboardDat.SubscriptionMode = (session & 1) != 0;
    const auto conference = static_cast<std::uint8_t>(session >> 2);
    PcboardSys.set_u16(pcbsys::UserRecordNumber, number);
    PcboardSys.set_text(pcbsys::FullName, CallersName);
    PcboardSys.set_u8(pcbsys::Conference, conference);

    const auto ended = board_scratch::exit_code_of(load_caller);
    check(board_scratch::open_handles() == handles);
    // Record 0 is record 65535 of 16-bit arithmetic, far beyond any file here.
    const std::size_t start = std::size_t{static_cast<std::uint16_t>(number - 1)} * userrec::Size;
    if (number == 0 || users.size() % userrec::Size != 0 || start + userrec::Size > users.size() ||
        record_name(std::string_view(users).substr(start)) != CallersName) {
        check(ended == FatalExit);
        check(board_scratch::get("USERS") == users);
        return 0;
    }
    check(!ended);
    std::string record = users.substr(start, userrec::Size);
    check(image_bytes() == record);
    const std::uint8_t level = UserRecord.u8(userrec::SecurityLevel);
    check(EffectiveLevel == level ||
          (PcboardDat.SubscriptionMode && EffectiveLevel == UserRecord.u8(userrec::ExpiredLevel)));
    check(CallerName == CallersName);

    if (session & 2) {
        register_caller();
        registered(record);
        check(image_bytes() == record);
    }
    if (conference >= ConferenceLimit) record[userrec::LastConference] = 0;
    save_caller();
    check(board_scratch::open_handles() == handles);
    check(PcboardSys.u8(pcbsys::Conference) == (conference >= ConferenceLimit ? 0 : conference));
    std::string expected = users;
    expected.replace(start, userrec::Size, record);
    check(board_scratch::get("USERS") == expected);
    return 0;
}
