// PCBoard's node-status file, whatever its bytes, as the door reads it: the Alt-M listing
// and the poll for chat requests, on a multi-node board as node 2. Records are 53 bytes, a
// short one at the end is not read, and one with a blank at offset 2 is passed over. The
// listing shows a heading of three lines and one line per record read (no More prompt: the
// caller's page length is 0); the poll announces a request, and polls no more, exactly
// when a record read asks for node 2 by the digits of its first two bytes. Both give back
// the file's handle and the DOS memory of its buffer.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/board_scratch.h"
#include "fuzz/clean_door.h"
#include "services/node_status.h"
#include "support/dos_memory.h"
#include "support/saved_text.h"
#include "support/session_state.h"

namespace {

using board_scratch::check;

constexpr int HeadingLines = 3;
constexpr int CountingLimit = 1000;  // the line count starts again beyond it without pauses
constexpr int ThisNode = 2;

// The node a record asks to chat with: the digits of its first two bytes.
int asked_node(std::string_view record) {
    int node = 0;
    for (char c : record.substr(0, 2))
        if (c >= '0' && c <= '9') node = node * 10 + (c - '0');
    return node;
}

struct Expected {
    int listed = 0;
    bool asked = false;
};

Expected expected_of(std::string_view file) {
    Expected e;
    for (std::size_t at = 0; at + nodestat::Size <= file.size(); at += nodestat::Size) {
        const std::string_view record = file.substr(at, nodestat::Size);
        if (record[nodestat::Label.offset] == ' ') continue;
        ++e.listed;
        e.asked |= asked_node(record) == ThisNode;
    }
    return e;
}

// Runs a reader of the file; it gives back what it took.
template <class Reader>
void check_gives_back(Reader reader) {
    const auto handles = board_scratch::open_handles();
    const std::uint32_t memory = dos_largest_block();
    check(!board_scratch::exit_code_of(reader));
    check(board_scratch::open_handles() == handles);
    check(dos_largest_block() == memory);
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
    RunMode = 'K';  // a console run: no time limit stops the listing
    savestr(PcboardDat.NodeStatusPath, std::string(board_scratch::Drive) + "\\NODES.DAT");
    savestr(PcboardDat.NodeNumberText, std::to_string(ThisNode));
    PcboardDat.MultiNode = true;
    board_scratch::put("NODES.DAT", file);
    const Expected expected = expected_of(file);

    check_gives_back(list_nodes);
    if (HeadingLines + expected.listed < CountingLimit)
        check(LineCount == HeadingLines + expected.listed);

    check_gives_back(check_chat_request);
    check(ChatRequestsOn == !expected.asked);
    return 0;
}
