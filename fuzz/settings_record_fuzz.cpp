// TVNREGIS.DAT, whatever its bytes, as the door reads it and as regsetup loads and saves it.
// A file shorter than one record ends both programs with run-time error 100 and stays as it
// was. Otherwise both read the first 19570 bytes as they stand; the door's working values
// follow from them as the layout says; and regsetup, storing every value back as its
// editors do when nothing is changed, saves the bytes it loaded (its tail kept), but for
// what the layout itself fixes: amounts lose their unused low bytes (all eight bytes are
// zero for an exponent of 0) and a conference string holds at most 40 characters.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/settings_file.h"
#include "fuzz/board_scratch.h"
#include "fuzz/clean_door.h"

namespace {

using board_scratch::check;

constexpr std::size_t UserConfAt = 2;
constexpr std::size_t SysopConfAt = 44;
constexpr std::size_t LogAnswersAt = 85;
constexpr std::size_t AmountsAt[] = {90, 98, 106};
constexpr std::size_t ConfCapacity = 40;
constexpr int ShortFileError = 100;

// A conference string's marks, position by position within its length.
ConfFlags flags_of(std::string_view record, std::size_t at) {
    ConfFlags flags{};
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::uint8_t>(record[at]), ConfCapacity);
    for (std::size_t p = 0; p < length; ++p) {
        const char mark = record[at + 1 + p];
        if (mark == 'X' || mark == 'x') flags[p / 8] |= static_cast<std::uint8_t>(1 << p % 8);
    }
    return flags;
}

std::string image_bytes(const RegSettings& settings) {
    return {settings.image().begin(), settings.image().end()};
}

void check_door_reads(std::string_view file) {
    start_clean_door();
    const auto ended = board_scratch::exit_code_of(load_registration_settings);
    if (file.size() < RegSettings::size) {
        check(ended == ShortFileError);
        return;
    }
    check(!ended);
    const std::string_view record = file.substr(0, RegSettings::size);
    check(image_bytes(Settings) == record);
    const char log = record[LogAnswersAt];
    check(LogAnswersOn == (log == 'Y' || log == 'y'));
    check(UserConfFlags == flags_of(record, UserConfAt));
    check(SysopConfFlags == flags_of(record, SysopConfAt));
}

// What the editors store when the sysop changes nothing, value by value.
void store_unchanged(RegSettings& s) {
    s.set_full_level(s.full_level());
    s.set_user_level(s.user_level());
    s.set_sysop_level(s.sysop_level());
    s.set_file_credits(s.file_credits());
    s.set_file_debits(s.file_debits());
    s.set_daily_byte_debit(working_to_mbf(mbf_to_working(s.daily_byte_debit())));
    s.set_total_download_debit(working_to_mbf(mbf_to_working(s.total_download_debit())));
    s.set_total_upload_credit(working_to_mbf(mbf_to_working(s.total_upload_credit())));
    s.set_user_conf(s.user_conf());
    s.set_sysop_conf(s.sysop_conf());
    for (int i = 0; i < RegSettings::question_count; ++i) s.set_question(i, s.question(i));
}

// The file after such a save, from the layout.
std::string saved_unchanged(std::string file) {
    for (std::size_t at : AmountsAt) {
        const bool zero = file[at + 7] == 0;
        for (std::size_t i = 0; i < 8; ++i)
            if (zero || i < 2) file[at + i] = 0;
    }
    for (std::size_t at : {UserConfAt, SysopConfAt}) {
        const auto length = static_cast<std::uint8_t>(file[at]);
        file[at] = static_cast<char>(std::min<std::size_t>(length, ConfCapacity));
    }
    return file;
}

void check_setup_loads_and_saves(const std::string& file) {
    RegSettings loaded;
    const auto ended = board_scratch::exit_code_of([&] { loaded = load_or_create_settings(); });
    if (file.size() < RegSettings::size) {
        check(ended == ShortFileError);
        check(board_scratch::get(SettingsFileName) == file);
        return;
    }
    check(!ended);
    check(image_bytes(loaded) == std::string_view(file).substr(0, RegSettings::size));

    check(!board_scratch::exit_code_of([&] { save_settings(loaded); }));
    check(board_scratch::get(SettingsFileName) == file);

    store_unchanged(loaded);
    check(!board_scratch::exit_code_of([&] { save_settings(loaded); }));
    check(board_scratch::get(SettingsFileName) == saved_unchanged(file));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    board_scratch::enter(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    board_scratch::start_input();
    const auto handles = board_scratch::open_handles();
    board_scratch::put(SettingsFileName, file);
    check_door_reads(file);
    check(board_scratch::get(SettingsFileName) == file);  // the door never writes it
    check(board_scratch::open_handles() == handles);
    check_setup_loads_and_saves(file);
    check(board_scratch::open_handles() == handles);
    return 0;
}
