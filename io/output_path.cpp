/*
 * Builds the output calls on one function, display. It reports a pending stop, handles one waiting
 * local key and splits text near the window's bottom, then passes it to the caller's line, the
 * capture file, the printer and the local screen, subject to their switches. A stop travels
 * through LineCount: abort_output raises it and a later display call shows it. CurrentLine follows
 * the local line so that erase_line knows how much to blank.
 */
#include "io/output_path.h"

#include <algorithm>
#include <string>

#include "io/colour_codes.h"
#include "io/hooks.h"
#include "io/interrupts_off.h"
#include "io/line_input.h"
#include "io/local_screen.h"
#include "io/output_copies.h"
#include "io/serial_port.h"
#include "platform/console/keyboard.h"
#include "support/session_state.h"

LString<255> CurrentLine;

namespace {

constexpr std::size_t DisplayMax = 240;
constexpr std::uint8_t Columns = 80;
// abort_output sets LineCount to 9000, so a value above this mark is a stop not yet shown.
constexpr std::int16_t StopPending = 8000;
constexpr char CtrlK = 11;
constexpr char Bel = 7;

void stop_output() {
    const InterruptsOff off;  // the caller's Ctrl-K may empty the rings at this moment too
    abort_output();
}

// One waiting local key: a sysop key acts now, Ctrl-K stops the output, the rest is kept
// for the next input (what does not fit in TypeAhead is dropped).
void handle_local_key() {
    if (!local_key_pressed()) return;
    auto k = static_cast<char>(read_local_key());
    if (k == 0) {
        Hooks.on_sysop_key();
    } else if (k == CtrlK) {
        stop_output();
    } else if (static_cast<std::uint8_t>(k) != 227) {
        // 227 is kept out because com_receive returns that value for a lost carrier.
        TypeAhead += k;
    }
}

bool switched_on(Field field) {
    return PcboardSys.text(field)[0] == '-';
}

// Needs a non-empty text; c and r are the cursor position that display read beforehand.
void to_local_screen(std::string_view text, std::uint8_t c, std::uint8_t r) {
    if (r > WindowBottom && StatusLineShown) {
        // The cursor stands on the status line: back into the window first.
        bios_goto(c, WindowBottom);
        window_write("\n");
    }
    if (text[0] == '\n') {
        window_write("\n");
        return;
    }
    if (text[0] == Bel && PcboardSys.text(pcbsys::CallerAlarm)[0] == ' ') text.remove_prefix(1);
    if (!text.empty()) {
        if (text[0] == '\r') {
            CurrentLine = "";
        } else {
            CurrentLine += text;
        }
    }
    // Ten characters at column 69 take the fast path; at column 70 they make 80 and go through
    // console_write.
    if (text.size() + c <= Columns - 1) {
        fast_write(text);
    } else {
        console_write(text);
    }
}

}  // namespace

void init_output_path() {
    CurrentLine = "";
    pc::set_stop_key(CtrlK);
}

void take_local_stop_key() {
    if (!local_stop_key_waiting()) return;
    (void)read_local_key();
    stop_output();
}

void display(std::string_view text) {
    text = text.substr(0, DisplayMax);
    if (LineCount > StopPending) {
        // Changed before display_line, which calls display again and would otherwise meet the same
        // stop without end.
        LineCount = LineCountStopped;
        display_line("^K");
    }
    handle_local_key();
    std::uint8_t c = 0;
    std::uint8_t r = 0;
    for (;;) {
        if (text.empty()) return;
        c = cursor_col();
        r = cursor_row();
        // Near the window's bottom a wrap could push text onto the status line: split
        // the text at the margin instead.
        if (r > WindowBottom - 3 && text.size() + c > Columns && text.size() >= 2) {
            // With c at 70 and 25 characters, n is 10: ten fill the row, the eleventh goes alone
            // and 14 go round again with a fresh cursor position.
            std::size_t n = c < Columns ? Columns - c : 0;
            display(text.substr(0, n));
            display_char(text[n]);
            text.remove_prefix(n + 1);
            continue;
        }
        break;
    }
    if (!LocalSession) com_send(text);
    if (CaptureOpen) capture_text(text);
    if (PrinterEcho) print_text(text);
    if (switched_on(pcbsys::Display) && DoorDrawsScreen) to_local_screen(text, c, r);
}

void display_char(char ch) {
    display(std::string_view(&ch, 1));
}

void newline() {
    com_throttle();
    Hooks.on_line_end();
    // Sent as two texts because to_local_screen looks only at the first character to tell a return
    // from a line feed.
    display("\r");
    display("\n");
    ++LineCount;
}

void display_line(std::string_view text) {
    display(text);
    newline();
}

void display_macro(std::string_view text) {
    LString<255> expanded = text;
    Hooks.on_macro_text(expanded);
    display(expanded);
}

void display_macro_line(std::string_view text) {
    display_macro(text);
    newline();
}

void beep() {
    display_char(Bel);
}

void display_spaces(int n) {
    display(std::string(static_cast<std::size_t>(std::clamp(n, 0, 255)), ' '));
}

void display_space() {
    display_spaces(1);
}

void erase_line(int n) {
    if (PrinterEcho) print_text("\n");
    // Taken before the carriage return can empty CurrentLine: n of 5 with 20 characters shown
    // gives 25 spaces.
    int w = static_cast<int>(CurrentLine.size());
    if (AnsiCaller) {
        display("\r\x1b[K");
    } else {
        display_char('\r');
        display_spaces((n + w) & 0xFF);
        display_char('\r');
    }
    reset_colour();
}

void redraw_prompt() {
    TypeAhead = "";
    display_char('\r');
    display(PromptPrefix);
    // Set last, since the display calls above may still act on a pending stop and change
    // LineCount.
    LineCount = 1;
}
