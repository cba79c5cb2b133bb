// The door configuration file, whatever its bytes, as the door reads it: the start-up's
// choice of serial driver from the first line (upper-cased; I or H: the door's own
// driver, P: a resident driver draws the screen; neither in a local session), then the
// five lines, of which the last four name the answers file and the three display files.
// The lines must be those of the text-file driver's description; the file is read to the
// end without an error and its handle given back.
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/answers_file.h"
#include "door/main_sequence.h"
#include "fuzz/board_scratch.h"
#include "fuzz/clean_door.h"
#include "fuzz/text_lines.h"
#include "io/serial_port.h"
#include "session/start_up.h"
#include "support/session_state.h"

namespace {

using board_scratch::check;

void check_driver_choice(const std::string& first_line, bool local) {
    LocalSession = local;
    check(!board_scratch::exit_code_of(read_comm_line));
    const char letter = static_cast<char>(
        first_line.empty() ? '\0' : std::toupper(static_cast<unsigned char>(first_line[0])));
    check(UseBiosDriver == (local || (letter != 'I' && letter != 'H')));
    check(DoorDrawsScreen == (local || letter != 'P'));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    board_scratch::enter(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    board_scratch::start_input();
    start_clean_door();
    const auto handles = board_scratch::open_handles();
    ConfigName = std::string(board_scratch::Drive) + "\\REGDOOR.CFG";
    board_scratch::put("REGDOOR.CFG", file);
    const auto lines = text_lines(file, 5, 255);

    check_driver_choice(lines[0], false);
    check_driver_choice(lines[0], true);
    check(!board_scratch::exit_code_of(read_door_config));
    check(board_scratch::open_handles() == handles);
    check(AnswersFilePath.view() == lines[1]);
    check(PreQuestionsFile.view() == lines[2]);
    check(PostQuestionsFile.view() == lines[3]);
    check(NotEligibleFile.view() == lines[4]);
    return 0;
}
