/*
 * Turns a function or Alt key from the sysop's keyboard into its action and then repaints the
 * status line. sysop_key first lets act_on run the action, then draws the layout that the same
 * scan code selects. Many actions merely flip a field of PcboardSys or a session flag, which the
 * status line reads when it is drawn, so the action has to come first.
 */
#include "services/sysop_keys.h"

#include "io/local_screen.h"
#include "io/output_copies.h"
#include "io/output_path.h"
#include "services/caller_log.h"
#include "services/display_files.h"
#include "services/dos_shell.h"
#include "services/key_input_file.h"
#include "services/memory_report.h"
#include "services/node_status.h"
#include "services/status_line.h"
#include "services/sysop_chat.h"
#include "services/time_limits.h"
#include "support/saved_text.h"
#include "support/session_state.h"

namespace {

namespace scan_code {
// The codes by which the PC BIOS reports keys that have no character of their own.
constexpr std::uint8_t AltI = 23;
constexpr std::uint8_t AltP = 25;
constexpr std::uint8_t AltF = 33;
constexpr std::uint8_t AltX = 45;
constexpr std::uint8_t AltB = 48;
constexpr std::uint8_t AltN = 49;
constexpr std::uint8_t AltM = 50;
constexpr std::uint8_t F3 = 61;
constexpr std::uint8_t F4 = 62;
constexpr std::uint8_t F5 = 63;
constexpr std::uint8_t F7 = 65;
constexpr std::uint8_t F8 = 66;
constexpr std::uint8_t F9 = 67;
constexpr std::uint8_t F10 = 68;
constexpr std::uint8_t Home = 71;
constexpr std::uint8_t Up = 72;
constexpr std::uint8_t PgUp = 73;
constexpr std::uint8_t Down = 80;
constexpr std::uint8_t PgDn = 81;
constexpr std::uint8_t ShiftF1 = 84;
constexpr std::uint8_t ShiftF10 = 93;
}  // namespace scan_code

// In seconds, the unit adjust_time is given.
constexpr std::int32_t FiveMinutes = 300;

// Keys other than these three select the normal layout, so help or caller details last until the
// next sysop key.
std::uint8_t layout_for(std::uint8_t scan) {
    switch (scan) {
        case scan_code::Home:
            return status_layout::Help;
        case scan_code::PgUp:
            return status_layout::Conferences;
        case scan_code::PgDn:
            return status_layout::CallerDetails;
        default:
            return status_layout::Normal;
    }
}

// Only the first character counts: "-" is on, anything else off.
void toggle_switch(Field field) {
    // Writes both characters of the field, so " 0" becomes "-1" and back.
    PcboardSys.set_text(field, PcboardSys.text(field)[0] == '-' ? " 0" : "-1");
}

// One field holds either wish, so N and X exclude each other: with N set, Alt-X makes it X, and a
// second Alt-X makes it blank.
void toggle_sysop_next(char wanted) {
    const bool set = PcboardSys.u8(pcbsys::SysopNext) == static_cast<std::uint8_t>(wanted);
    PcboardSys.set_u8(pcbsys::SysopNext, static_cast<std::uint8_t>(set ? ' ' : wanted));
}

// Echo to the printer; the caller loses ANSI for the rest of the call, as the printer
// cannot take colour codes.
void toggle_printer_echo() {
    PrinterEcho = !PrinterEcho;
    // Switching the echo off stops here: neither AnsiCaller nor the Graphics field is put back.
    if (!PrinterEcho) return;
    AnsiCaller = false;
    PcboardSys.set_u8(pcbsys::Graphics, 'N');
}

// The macro is typed as if on the local keyboard.
void type_sysop_macro(std::uint8_t scan) {
    // The scan code must lie between ShiftF1 and ShiftF10, which act_on checks: 84 picks macro 0
    // and 93 macro 9. Type-ahead still waiting is replaced, and the carriage return enters the
    // macro as a finished line.
    TypeAhead = saved_text_view(PcboardDat.SysopMacros[scan - scan_code::ShiftF1]);
    TypeAhead += '\r';
}

void act_on(std::uint8_t scan) {
    switch (scan) {
        case scan_code::F3:
            return toggle_switch(pcbsys::Printer);
        case scan_code::F4:
            return toggle_switch(pcbsys::PageBell);
        case scan_code::F5:
            return dos_shell();
        case scan_code::F7:
            return toggle_switch(pcbsys::CallerAlarm);
        case scan_code::F8:
            return disconnect_caller();
        case scan_code::F9:
            return toggle_switch(pcbsys::Display);
        case scan_code::F10:
            // The output that the key broke into does not carry on after the chat; the node list
            // below ends the same way. dos_shell calls cancel_output itself.
            sysop_chat();
            return cancel_output();
        case scan_code::Up:
            return adjust_time(FiveMinutes);
        case scan_code::Down:
            return adjust_time(-FiveMinutes);
        case scan_code::AltB:
            return memory_report();
        case scan_code::AltF:
            return CaptureOpen ? close_capture() : open_capture();
        case scan_code::AltI:
            return key_input_file();
        case scan_code::AltM:
            list_nodes();
            return cancel_output();
        case scan_code::AltN:
            return toggle_sysop_next('N');
        case scan_code::AltP:
            return toggle_printer_echo();
        case scan_code::AltX:
            return toggle_sysop_next('X');
        default:
            // A scan code with no action does nothing here, but sysop_key still redraws the normal
            // layout.
            if (scan >= scan_code::ShiftF1 && scan <= scan_code::ShiftF10) type_sysop_macro(scan);
    }
}

}  // namespace

void disconnect_caller() {
    log_event("Automatic Disconnect Completed!", false);
    show_file("VELDUMP");
    // Set last, after the log entry and the farewell file, so that the call does not count as over
    // while they are dealt with.
    CallOver = true;
}

void read_sysop_key() {
    sysop_key(read_local_key());
}

// Also restores the status rows after an action that cleared the whole screen, such as the DOS
// shell.
void sysop_key(std::uint8_t scan) {
    act_on(scan);
    draw_status_line(layout_for(scan));
}
