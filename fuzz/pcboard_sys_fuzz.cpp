// PCBOARD.SYS, whatever its bytes, as the door reads it and writes it back. The image is
// the file's first 128 bytes over the start-up image. When it names no caller the door says
// so on the console, ends with code 0, deletes $DOOR.BAT and writes nothing back; otherwise the
// call values come from their fields, and the file written back is the image as read, then with
// only the minutes left changed by the time accounting, then in the logged-off form: the first 9
// bytes and 119 blanks; each time followed by the file's bytes past 128 as they were.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/board_scratch.h"
#include "fuzz/clean_door.h"
#include "services/time_limits.h"
#include "session/command_words.h"
#include "session/pcboard_sys.h"
#include "support/session_state.h"

namespace {

using board_scratch::check;

const std::string SysName = "PCBOARD.SYS";
const std::string DoorBat = "$DOOR.BAT";

std::string image_bytes() {
    return {PcboardSys.bytes.begin(), PcboardSys.bytes.end()};
}

std::string_view field(std::string_view image, Field f) {
    return image.substr(f.offset, f.size);
}

// Without its trailing blanks and control characters.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

bool names_a_caller(std::string_view image) {
    const std::string_view number = field(image, pcbsys::UserRecordNumberBytes);
    return static_cast<unsigned char>(image[pcbsys::FullName.offset]) > ' ' && number != "  " &&
           number != "-1";
}

void check_call_values(std::string_view image) {
    check(LocalSession == (image[pcbsys::ConnectSpeed.offset] == 'L'));
    check(AnsiCaller == (image[pcbsys::Graphics] == 'Y'));
    check(ConnectSpeedText.view() == trimmed(field(image, pcbsys::ConnectSpeed)));
    check(FirstName.view() == trimmed(field(image, pcbsys::FirstName)));
    check(LanguageExt.view() == trimmed(field(image, pcbsys::Language)));
}

void check_written_back(std::string image, const std::string& rest) {
    write_pcboard_sys();
    check(board_scratch::get(SysName) == image + rest);

    const std::int16_t left = minutes_left();
    const auto bits = static_cast<std::uint16_t>(left);
    image[pcbsys::MinutesLeft] = static_cast<char>(bits & 0xFF);
    image[pcbsys::MinutesLeft + 1] = static_cast<char>(bits >> 8);
    write_pcboard_sys();
    check(board_scratch::get(SysName) == image + rest);

    write_pcboard_sys_logged_off();
    check(board_scratch::get(SysName) ==
          image.substr(0, pcbsys::ErrorCorrected.offset) +
              std::string(pcbsys::Size - pcbsys::ErrorCorrected.offset, ' ') + rest);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    board_scratch::enter(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    board_scratch::start_input();
    start_clean_door();
    const auto handles = board_scratch::open_handles();
    take_command_words({"REGDOOR.CFG", std::string(board_scratch::Drive) + "\\"});
    board_scratch::put(SysName, file);
    board_scratch::put(DoorBat, "door");

    std::string image = image_bytes();
    std::copy_n(file.begin(), std::min(file.size(), image.size()), image.begin());
    const auto ended = board_scratch::exit_code_of(read_pcboard_sys);
    check(board_scratch::open_handles() == handles);
    check(image_bytes() == image);
    check(board_scratch::exists(DoorBat) == names_a_caller(image));
    check(screen_shows("User not logged in or Invalid PCBOARD.SYS!") == !names_a_caller(image));
    if (!names_a_caller(image)) {
        check(ended == 0);
        check(board_scratch::get(SysName) == file);
        return 0;
    }
    check(!ended);
    check_call_values(image);
    check_written_back(image, file.size() > pcbsys::Size ? file.substr(pcbsys::Size) : "");
    check(board_scratch::open_handles() == handles);
    return 0;
}
