#include "services/fatal_error.h"

#include <string>

#include "io/local_screen.h"
#include "io/output_copies.h"
#include "io/output_path.h"
#include "io/serial_port.h"
#include "io/text_file.h"
#include "platform/dos/program.h"
#include "platform/host/host_failure.h"
#include "platform/host/host_log.h"
#include "platform/machine/cpu.h"
#include "services/caller_log.h"
#include "services/door_version.h"
#include "support/date_time.h"
#include "support/dos_file_calls.h"
#include "support/number_text.h"
#include "support/repeated_reports.h"
#include "support/session_state.h"
#include "support/timing.h"

namespace {

constexpr int FatalExitCode = 99;
// 150 steps of 100 ms make the 15 seconds; the keyboard is looked at before each step.
constexpr int PauseSteps = 150;
constexpr std::int32_t PauseStepMs = 100;

pc::ExitProc PreviousExit = nullptr;

constexpr std::uint8_t BreakVector = 0x23;
void ignore_break() {}

LString<255> error_header() {
    LString<255> header = today_text();
    header += " ";
    header += now_text();
    header += " ";
    header += RegisterDoorName;
    header += " ";
    header += VersionText;
    return header;
}

void write_error_file(std::string_view header, std::string_view text) {
    TextFile errors;
    assign_text(errors, "$door.err");
    // An error file that cannot be opened loses the entry only; fatal_error still carries out its
    // remaining steps.
    if (append_text(errors) != io_result::Ok) return;
    LString<255> line = " ";
    line += text;
    // Nodes started in the same directory share the file: the two lines go in one piece.
    std::string lines;
    add_text_line(lines, header);
    add_text_line(lines, line);
    (void)write_text_block(errors, lines);
    (void)close_text(errors);
}

}  // namespace

void fatal_error(std::string_view text, std::string_view host_detail, std::string_view host_hint) {
    // First, while nothing else has run: a door with no console may never get further.
    pc::host_log(pc::HostLogLevel::Error, text, host_detail);
    if (!host_hint.empty()) pc::host_line(host_hint);
    newline();
    com_close();
    LString<255> header = error_header();
    write_error_file(header, text);
    window_write_line(header);
    log_event(text, true);
    window_write_line("");
    if (!LocalSession) display_line("Fatal Error!  Returning to system...");
    close_capture();
    show_report_counts();
    pause_for_key();
    window_write_line("");
    pc::end_program(FatalExitCode);
}

void report_error(std::string_view text, std::string_view host_detail, std::string_view host_hint) {
    window_write_line("\a\a");
    LString<255> message = "Error: ";
    message += text.substr(0, 128);
    fatal_error(message, host_detail, host_hint);
}

// Call it before any other file operation, since current_file_name would then give that file's
// name instead.
void cant_open() {
    LString<128> message = "Can't open: ";
    message += current_file_name();
    report_error(message, pc::host_failure(current_file_name().view()));
}

void note_error(std::string_view text) {
    write_error_file(error_header(), text);
}

void install_error_hooks() {
    // Ctrl-C and Ctrl-Break at the console never stop the door: its break handler returns.
    pc::set_interrupt_vector(BreakVector, pc::vector_for(ignore_break));
    // Saved before it is replaced. A second install would save runtime_error_exit itself and lose
    // the procedure that was there first.
    PreviousExit = pc::exit_proc();
    pc::set_exit_proc(runtime_error_exit);
}

void runtime_error_exit() {
    pc::set_exit_proc(PreviousExit);
    const pc::RuntimeError error = pc::recorded_runtime_error();
    if (!error.recorded) return;
    LString<128> text = "Runtime error: ";
    text += word_to_text(error.number);
    text += " PC=";
    text += word_to_hex(error.segment);
    text += ":";
    text += word_to_hex(error.offset);
    pc::clear_runtime_error();
    // The file of the call that failed: a write on a handle names its own file, not the name
    // last handed to a file operation.
    fatal_error(text, pc::runtime_error_detail(error.number, pc::last_host_call_name()));
}

void pause_for_key() {
    window_write("(15 second delay) Press (Enter): \a\a");
    for (int step = 0; step < PauseSteps && !local_key_pressed(); ++step)
        reading_pause_ms(PauseStepMs);
}
