#pragma once
// PCBoard's node-status file, one 53-byte record per node (the first for node 1), which
// the door only reads: Alt-M lists what every node is doing, and line input polls it for
// a caller on another node who asks to chat with this node's caller.
#include <array>
#include <cstdint>

#include "common/lstring.h"
#include "support/byte_image.h"

namespace nodestat {
constexpr std::size_t Status = 0;  // the node's status character
constexpr Field ChatWith{0, 2};    // its digits: the node a chat is asked of
constexpr Field Label{2, 2};       // a blank first character: the record is skipped
constexpr Field Name{4, 25};
constexpr Field City{29, 24};
constexpr std::uint16_t Size = 53;
}  // namespace nodestat

using NodeStatusRecord = ByteImage<nodestat::Size>;

struct NodeStatusText {
    char status;
    LString<20> text;
};
// Any status not in the table reads "Chatting with Node ".
extern const std::array<NodeStatusText, 10> NodeStatusTexts;

// True at start; one announced request ends the polling for the rest of the run.
extern bool ChatRequestsOn;
extern std::int32_t LastNodePoll;  // second of the day of the last poll

void init_node_status();

LString<20> node_status_text(char status);
// A missing or unreadable file lists nothing, without a message.
void list_nodes();
// At most once per PCBOARD.DAT poll interval, on a multi-node board only.
void check_chat_request();
