/*
 * Reads the node file for two purposes: a table of the nodes for the sysop, and a timed search for
 * a node that asks to chat with this one. Both open the file, loop on next_listed until it returns
 * false, and close the file again. The search runs only while ChatRequestsOn is set and poll_due
 * agrees. An announced request clears that flag, and init_node_status sets it again.
 */
#include "services/node_status.h"

#include <string_view>

#include "io/colour_codes.h"
#include "io/output_path.h"
#include "services/display_files.h"
#include "services/macro_codes.h"
#include "services/status_line.h"
#include "support/date_time.h"
#include "support/number_text.h"
#include "support/record_file.h"
#include "support/saved_text.h"
#include "support/session_state.h"
#include "support/text_utils.h"

const std::array<NodeStatusText, 10> NodeStatusTexts{{
    {' ', "No Caller this Node"},
    {'A', "Available for Chat"},
    {'D', "Out of Code in Door"},
    {'L', "Auto Logoff Pending"},
    {'R', "Chat Request Sent"},
    {'U', "Unavailable for Chat"},
    {'T', "Transferring a File"},
    {'E', "Entering a Message"},
    {'G', "Chatting with Group"},
    {'X', "Drop to DOS Pending"},
}};

bool ChatRequestsOn = true;
std::int32_t LastNodePoll = 0;

namespace {

constexpr std::uint16_t BufferedRecords = 20;
constexpr std::int32_t SecondsPerDay = 86400;
constexpr int StatusWidth = 21;

// For an all-blank text find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is
// empty.
std::string_view without_trailing_blanks(std::string_view text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

bool open_node_file(RecordFile& file) {
    recfile_open(file, saved_text_view(PcboardDat.NodeStatusPath), BufferedRecords, nodestat::Size);
    return !recfile_failed;
}

// The next record worth looking at; false at the end of the file.
bool next_listed(RecordFile& file, NodeStatusRecord& record) {
    for (;;) {
        recfile_read(file, record.bytes.data());
        if (recfile_failed) return false;
        if (record.text(nodestat::Label)[0] != ' ') return true;
    }
}

// The widths here must match the heading in list_nodes. A space, the two-character label and 4
// spaces make 7, the padded status adds 21 and 3 more blanks bring the name to offset 31, where
// the third group of dashes begins.
void show_node(const NodeStatusRecord& record) {
    display_space();
    display(code_red());
    display(record.text(nodestat::Label));
    display_spaces(4);
    display(code_green());
    display(
        pad_right(node_status_text(static_cast<char>(record.u8(nodestat::Status))), StatusWidth));
    display_spaces(3);
    display(code_cyan());
    display(without_trailing_blanks(record.text(nodestat::Name)));
    const std::string_view city = record.text(nodestat::City);
    if (city[0] != ' ') {
        display(" - ");
        display(without_trailing_blanks(city));
    }
    display("\x1b[K");  // sent to every caller, ANSI or not
    newline();
}

void announce_request(const RecordFile& file, const NodeStatusRecord& record) {
    erase_line(0);
    // Text3 and Word5 feed the $3$ and $5W$ macros of the message, so both must be set before
    // show_red.
    Text3 = without_trailing_blanks(record.text(nodestat::Name));
    Word5 = recfile_position(file);
    show_red("($3$) on node ($5W$) wants to CHAT with you!");
    beep();
    newline();
    show_file("VELREQ");
    ChatRequestsOn = false;
    cancel_output();
}

// Whole seconds since the last poll, across midnight too.
bool poll_due() {
    const std::int32_t now = seconds_since_midnight();
    std::int32_t elapsed = now - LastNodePoll;
    // A negative difference means the clock passed midnight: a last poll at 86390 and a clock at 5
    // give -86385, which becomes 15 seconds.
    if (elapsed < 0) elapsed += SecondsPerDay;
    if (elapsed < PcboardDat.NodeCheckSeconds) return false;
    LastNodePoll = now;
    return true;
}

}  // namespace

void init_node_status() {
    ChatRequestsOn = true;
    LastNodePoll = 0;
}

LString<20> node_status_text(char status) {
    for (const NodeStatusText& entry : NodeStatusTexts) {
        if (entry.status == status) return entry.text;
    }
    return "Chatting with Node ";
}

void list_nodes() {
    RecordFile file;
    if (!open_node_file(file)) return;
    newline();
    display_line("Node          Status                     Caller");
    display_line("----   ---------------------   -------------------------");
    NodeStatusRecord record;
    // Once output must stop, the rest of the file is still read, without output.
    while (next_listed(file, record)) {
        if (!more_check()) show_node(record);
    }
    recfile_close(file);
}

void check_chat_request() {
    // poll_due comes last because a true answer restarts its interval, which should happen only
    // when the file is about to be searched.
    if (!PcboardDat.MultiNode || !ChatRequestsOn || !poll_due()) return;
    RecordFile file;
    if (!open_node_file(file)) return;
    const std::int16_t mine = digits_to_int(saved_text_view(PcboardDat.NodeNumberText));
    NodeStatusRecord record;
    while (next_listed(file, record)) {
        if (digits_to_int(record.text(nodestat::ChatWith)) == mine) announce_request(file, record);
    }
    recfile_close(file);
}
