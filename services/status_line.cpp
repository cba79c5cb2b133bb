/*
 * Paints the two rows under the caller window and keeps them apart from the window's scrolling.
 * Drawing goes through draw_status_line, which opens the full screen, writes one of four layouts,
 * closes the scroll region at WindowBottom again and returns the cursor to the caller's text. The
 * layouts are built from the PCBoard records and session globals at that moment, so a change there
 * shows at the next redraw. StatusLineShown tells follow_terminal_rows whether there are rows to
 * move when the terminal changes size.
 */
#include "services/status_line.h"

#include <optional>
#include <string>
#include <string_view>

#include "io/local_screen.h"
#include "io/output_copies.h"
#include "platform/console/bios_video.h"
#include "platform/console/host_terminal.h"
#include "platform/console/screen.h"
#include "services/door_version.h"
#include "services/macro_codes.h"
#include "support/date_time.h"
#include "support/number_text.h"
#include "support/session_state.h"

char ActivityCode = '0';

namespace {

constexpr std::uint8_t LastColumn = 79;

// The first character decides: "-1" is on, " 0" is off.
bool switch_on(Field f) {
    return PcboardSys.text(f)[0] == '-';
}

// Writes on the status row as the glyphs the bytes stand for (a record's text may hold
// control bytes) and stops before column 80, so the status line never wraps or scrolls.
void put(std::string_view text) {
    std::uint8_t column = cursor_col();
    const std::uint8_t row = cursor_row();
    for (char c : text) {
        if (column > LastColumn) break;
        // This BIOS call leaves the cursor where it is, so the loop moves it. From column 78,
        // "abc" puts a at 78 and b at 79; the cursor then stands at 80 and c is dropped.
        pc::int10_write_char_attr(static_cast<std::uint8_t>(c), WindowAttr, 1);
        bios_goto(++column, row);
    }
}

// Blanks up to the column, or back to it so that later text overwrites.
void pad_to(std::uint8_t column) {
    // From column 40 to 67 this writes 27 blanks. From column 70 it writes nothing and steps back
    // to 67.
    std::uint8_t now = cursor_col();
    if (now < column) put(std::string(column - now, ' '));
    if (now > column) bios_goto(column, cursor_row());
}

// Leaves the cursor on the upper status row, so a caller has to place it again.
void clear_status_rows() {
    bios_goto(1, static_cast<std::uint8_t>(WindowBottom + 2));
    clear_to_eol();
    bios_goto(1, static_cast<std::uint8_t>(WindowBottom + 1));
    clear_to_eol();
}

void second_row() {
    bios_goto(1, static_cast<std::uint8_t>(WindowBottom + 2));
}

void node_prefix() {
    if (PcboardDat.MultiNode) {
        attr_bright();
        put(saved_text_view(PcboardDat.NodeNumberText));
        attr_reverse();
    }
    put(" ");
}

// The remainder is dropped: 2047 bytes show as 1.
LString<8> kilobytes(std::size_t at) {
    return long_to_text(mbf_double_to_long(UserRecord.mbf(at)) / 1024);
}

void draw_normal() {
    node_prefix();
    std::string row = "(";
    row += ConnectSpeedText.view();
    if (switch_on(pcbsys::ErrorCorrected)) row += 'E';
    row += ") ";
    row += CallerName.view();
    row += " - ";
    row += UserRecord.text(userrec::City);
    put(row);
    // The door's name is right-aligned to end at column 66: one of 17 characters starts at column
    // 50. When the caller's name and city reach further, pad_to steps back and the door's name
    // covers their tail.
    pad_to(static_cast<std::uint8_t>(67 - DoorName.size()));
    row = DoorName.view();
    row += ' ';
    row += PcboardSys.text(pcbsys::LogonTime);
    put(row);
    attr_blink();
    // One blinking character: the N or X that Alt-N and Alt-X set in the record, or the blank they
    // leave when pressed again.
    put(std::string(1, static_cast<char>(PcboardSys.u8(pcbsys::SysopNext))));
    attr_reverse();
    put(std::string(now_text().view()) + " ");

    second_row();
    row = "";
    // At level 0 the caller's figures are left out and the row starts with the switches.
    if (EffectiveLevel > 0) {
        row += " (";
        row += format_user_date(UserRecord.text(userrec::LastDateOn)).view();
        row += ")  #On=";
        row += int_to_text(UserRecord.i16(userrec::TimesOn)).view();
        row += "  Sec";
        row += word_to_text(UserRecord.u8(userrec::LastConference)).view();
        row += "=";
        row += word_to_text(EffectiveLevel).view();
        row += "  Up=";
        row += int_to_text(UserRecord.i16(userrec::UploadCount)).view();
        row += "/";
        row += kilobytes(userrec::TotalUploadBytes).view();
        row += "k  Dn=";
        row += int_to_text(UserRecord.i16(userrec::DownloadCount)).view();
        row += "/";
        row += kilobytes(userrec::TotalDownloadBytes).view();
        row += "k";
    }
    row += "  (";
    // Inside the parentheses stand the record's switches, after them the door's own printer echo
    // and capture file. "(PB)F" means printer and page bell on, alarm off, no echo and a capture
    // file open.
    if (switch_on(pcbsys::Printer)) row += 'P';
    if (switch_on(pcbsys::PageBell)) row += 'B';
    if (switch_on(pcbsys::CallerAlarm)) row += 'A';
    row += ")";
    if (PrinterEcho) row += 'P';
    if (CaptureOpen) row += 'F';
    put(row);
    // The activity code and the 13 characters after it fill columns 66 to 79 exactly.
    pad_to(66);
    put(std::string(1, ActivityCode) + " (Home)=Help ");
}

// The bytes 18 and 19 hex are the up and down arrows of the PC character set, which put draws as
// glyphs.
void draw_help() {
    put("  Alt-  N=Next  X=Exit  F=File-Out  I=File-In  P=Prt-On   \x18\x19=+/-5min  v");
    put(VersionNumber);
    pad_to(LastColumn);
    second_row();
    put("  F3=Print   F4=Page   F5=Shell   F7=Alarm   F8=Logoff   F9=Display  F10=Chat  ");
}

void draw_conferences() {
    node_prefix();
    put("      M.........1.........2.........3.........4.........5.........6.........");
    pad_to(LastColumn);
    second_row();
    // No conference table is loaded: the only conference, 0, shows as unmarked.
    put(" Areas:  ");
    pad_to(LastColumn);
}

void draw_caller_details() {
    node_prefix();
    std::string row = " ";
    row += UserRecord.text(userrec::DataPhone);
    row += " /  ";
    row += UserRecord.text(userrec::HomePhone);
    // The expiration date appears as stored, YYMMDD, unlike the last date on in the normal layout.
    row += "  E/D: ";
    row += UserRecord.text(userrec::ExpirationDate);
    row += "  P/W: ************";  // the password itself is never shown
    put(row);
    pad_to(LastColumn);
    second_row();
    row = "  C1: ";
    row += UserRecord.text(userrec::UserComment);
    row += "   C2: ";
    row += UserRecord.text(userrec::SysopComment);
    put(row);
    pad_to(LastColumn);
}

}  // namespace

// Sets the starting state only; nothing is drawn before status_line_init.
void init_status_line() {
    ActivityCode = '0';
    StatusLineShown = false;
}

void draw_status_line(std::uint8_t layout) {
    StatusLineShown = true;
    std::uint8_t column = cursor_col();
    // A cursor found on the status rows goes back to the window's last row, so that later text
    // does not land on them.
    std::uint8_t row = std::min(cursor_row(), WindowBottom);
    full_screen_scroll();
    bios_goto(1, static_cast<std::uint8_t>(WindowBottom + 1));
    attr_reverse();
    if (!switch_on(pcbsys::Display)) {
        // The sysop turned the local display off: each redraw blanks the screen again.
        attr_bright();
        // The full screen is open at this point, so the status rows are blanked too. With the text
        // gone, the old cursor position has no meaning and output restarts at the top left.
        clear_window();
        column = 1;
        row = 1;
    } else if (layout == status_layout::Help) {
        draw_help();
    } else if (layout == status_layout::Conferences) {
        draw_conferences();
    } else if (layout == status_layout::CallerDetails) {
        draw_caller_details();
    } else {
        draw_normal();
    }
    attr_bright();
    set_scroll_bottom(WindowBottom);
    bios_goto(column, row);
}

void status_line_init() {
    attr_bright();
    // Text already standing on the two bottom rows would be painted over. Two new lines move it up
    // before the scroll region is closed.
    if (cursor_row() > WindowBottom) {
        window_write_line("");
        window_write_line("");
    }
    set_scroll_bottom(WindowBottom);
    bios_goto(1, WindowBottom);
    draw_status_line(status_layout::Normal);
}

void status_line_remove() {
    full_screen_scroll();
    clear_status_rows();
    bios_goto(1, WindowBottom);
    StatusLineShown = false;
}

void follow_terminal_rows() {
    const std::optional<int> rows = pc::host_terminal_rows();
    // Costs little when nothing has changed, so it can be called often.
    if (!rows || *rows == pc::screen_rows()) return;
    if (StatusLineShown) {
        // The old status rows may become the window's: no status text stays in it.
        const std::uint8_t column = cursor_col();
        const std::uint8_t row = cursor_row();
        clear_status_rows();
        bios_goto(column, row);
    }
    // Stands between the clearing, which needs the old WindowBottom, and the redraw, which needs
    // the new one.
    screen_resize(*rows);
    if (StatusLineShown) draw_status_line(status_layout::Normal);
}

void set_activity(char code) {
    // An unchanged code leaves the screen alone. A changed one also replaces a help or details
    // layout the sysop has up.
    if (code == ActivityCode) return;
    ActivityCode = code;
    draw_status_line(status_layout::Normal);
}

void cancel_output() {
    // TypeAhead also holds a sysop macro still being typed, so its remainder is lost as well.
    TypeAhead = "";
    LineCount = LineCountStopped;
}
