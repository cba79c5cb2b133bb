#pragma once
// Every floor of the door at its load-time state, as the door's main sequence presets
// them, on a fresh PC console kept in memory (PC_CONSOLE=none) with DOS memory emptied:
// each fuzz input starts where a run of the door starts. No multitasker is probed, so the
// door's waits run on the PC clock alone, and no serial port is open.
#include <string>
#include <string_view>

#include "door/answers_file.h"
#include "door/main_sequence.h"
#include "door/registration_settings.h"
#include "io/serial_port.h"
#include "platform/console/console.h"
#include "platform/console/screen.h"
#include "platform/dos/dos_memory.h"
#include "services/macro_codes.h"
#include "session/start_up.h"
#include "support/timing.h"

inline void start_clean_door() {
    pc::start_console();
    pc::reset_dos_memory(pc::dos_memory_setting());
    pc::set_exit_proc(nullptr);
    init_load_time_state();
    TaskerKind = 2;
    PortNumber = -1;
    Settings = RegSettings{};
    AnswersFilePath = "";
    PreQuestionsFile = "";
    PostQuestionsFile = "";
    NotEligibleFile = "";
}

// Whether a row of the local screen shows text (messages for the sysop only go there).
inline bool screen_shows(std::string_view text) {
    for (int row = 0; row < pc::screen_rows(); ++row)
        if (pc::screen_row_text(row).find(text) != std::string::npos) return true;
    return false;
}
