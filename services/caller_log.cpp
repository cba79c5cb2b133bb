#include "services/caller_log.h"

#include <string>

#include "io/colour_codes.h"
#include "io/output_copies.h"
#include "io/output_path.h"
#include "io/text_file.h"
#include "services/macro_codes.h"
#include "support/session_state.h"
#include "support/text_utils.h"

namespace {

constexpr int LogLineWidth = 62;

}  // namespace

void write_log_line(std::string_view text) {
    // Printed or written, the line would go where an unproven PCBOARD.DAT says.
    if (!CallerLogTrusted) return;
    LString<255> line = LString<128>(text);
    expand_macros(line);
    if (PcboardSys.text(pcbsys::Printer)[0] == '-') {
        LString<255> printed = line;
        printed += "\r\n";
        print_text(printed);
    }
    std::string_view name = saved_text_view(PcboardDat.CallerLogName);
    if (name.empty()) return;
    TextFile log;
    assign_text(log, name);
    if (append_text(log) != io_result::Ok) return;
    // A lost line is dropped silently: the call goes on. Whole, after every line that
    // other nodes sharing the log have written.
    std::string lines;
    add_text_line(lines, pad_right(line, LogLineWidth));
    (void)write_text_block(log, lines);
    (void)close_text(log);
}

void log_event(std::string_view text, bool show) {
    if (show) {
        show_white(text);
        newline();
    }
    LString<255> line = "      ";
    line += text;
    write_log_line(line);
}
