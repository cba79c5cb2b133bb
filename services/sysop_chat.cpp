/*
 * Runs the chat as a loop that takes one key at a time, chooses the colour by who typed it and
 * lets echo decide on line breaks. ChatActive stays set for the whole loop, which turns away a
 * second call and keeps check_time_exceeded from ending the session.
 */
#include "services/sysop_chat.h"

#include <cstdint>
#include <string>

#include "io/colour_codes.h"
#include "io/line_input.h"
#include "io/local_screen.h"
#include "io/output_path.h"
#include "services/caller_log.h"
#include "services/display_files.h"
#include "services/status_line.h"
#include "support/date_time.h"
#include "support/session_state.h"

namespace {

constexpr std::uint8_t WrapWordColumn = 68;  // a new word begun beyond it goes to a new line
constexpr std::uint8_t LastColumn = 78;      // beyond it every character does
constexpr std::uint8_t Esc = 27;

void echo(std::uint8_t key, std::uint8_t previous) {
    switch (key) {
        case 10:
        case 26:
        case Esc:
        case key_code::CallEnded:  // not a character: the chat ends on it
        case key_code::Nothing:
            return;
        case ' ':
            // A blank past the edge becomes the line break itself, so the new line doesn't start
            // with a space.
            return cursor_col() > LastColumn ? newline() : display_space();
        case 8:
        case 127:
            // Rubbing out stops at column 1 and can't return to the line above.
            if (cursor_col() > 1) display("\b \b");
            return;
        case 13:
            return newline();
        default:
            // Nothing already shown is moved down: a word begun at column 68 runs on and is cut
            // only past column 78.
            if ((previous == ' ' && cursor_col() > WrapWordColumn) || cursor_col() > LastColumn) {
                newline();
            }
            display_char(static_cast<char>(key));
    }
}

}  // namespace

void sysop_chat() {
    if (ChatActive) return;
    ChatActive = true;
    // With this switch off, each redraw of the status line would blank the screen during the chat.
    PcboardSys.set_text(pcbsys::Display, "-1");
    newline();
    newline();
    window_write("Press (ESC) to exit chat mode.  ");
    log_event(std::string("Sysop CHAT active at ").append(now_text().view()), true);
    show_file("VELCHAT");
    std::uint8_t key = '?';
    for (;;) {
        // Restarting the count for each key keeps the lines of a long chat from adding up, and
        // drops a stop mark left by cancel_output.
        LineCount = 1;
        set_activity('7');
        const std::uint8_t previous = key;
        key = get_key();
        display(AwaitingCaller ? code_white() : code_green());
        echo(key, previous);
        if ((key == Esc && !AwaitingCaller) || key == key_code::CallEnded) break;
    }
    newline();
    log_event(std::string("Sysop CHAT ended at ").append(now_text().view()), true);
    newline();
    ChatActive = false;
}
