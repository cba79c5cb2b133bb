/*
 * Checks the two readers of the node-status file: the listing a caller asks for, and the poll that
 * looks for chat requests to this node. The tests build the file from fixed-size records, run one
 * of the two under capture and compare the text. The listing leaves the file's state alone, while
 * the poll depends on the time of its last reading and on ChatRequestsOn, which its first
 * announcement switches off. Damaged, short and missing files are part of the contract.
 */
#include "services/node_status.h"

#include "services_fixture.h"
#include "support/saved_text.h"

namespace {

// One node-status record: the two status characters, the label, name and city.
std::string node(const std::string& status, const std::string& label, const std::string& name,
                 const std::string& city) {
    // Short fields are filled with blanks and long ones cut, so that the fields after them stay in
    // place.
    auto field = [](std::string text, std::size_t size) {
        text.resize(size, ' ');
        return text;
    };
    // A record is 2 + 2 + 25 + 24 = 53 bytes without a line end, the size that the tests on odd
    // file lengths build on.
    return field(status, 2) + field(label, 2) + field(name, 25) + field(city, 24);
}

class NodeStatusTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The common fixture does not set up this module, so it is done here for each test.
        init_node_status();
        savestr(PcboardDat.NodeStatusPath, "NODES.DAT");
        savestr(PcboardDat.NodeNumberText, "2");
        PcboardDat.NodeCheckSeconds = 30;
        RunMode = 'K';  // no time left shown at a More prompt
    }
    static std::string heading() {
        return "\r\nNode          Status                     Caller\r\n"
               "----   ---------------------   -------------------------\r\n";
    }
    static std::string row(const std::string& label, const std::string& status,
                           const std::string& caller) {
        std::string padded = status;
        // The status takes 21 columns, like the dashes under its heading, so the callers' names
        // line up.
        padded.resize(21, ' ');
        // Each row ends by erasing the rest of the line, even without colours. Counting these
        // sequences is therefore a way of counting rows.
        return " " + label + "    " + padded + "   " + caller + "\x1b[K\r\n";
    }
    std::string listing() {
        std::filesystem::remove(path("CAP.OUT"));
        start_capture();
        list_nodes();
        return captured();
    }
    std::string poll() {
        std::filesystem::remove(path("CAP.OUT"));
        start_capture();
        check_chat_request();
        return captured();
    }
};

TEST_F(NodeStatusTest, ListingShowsEveryNodeWithItsStatusText) {
    // Covers the rules for a row. A blank label leaves the record out, a city that begins with a
    // blank is not shown, and trailing blanks are trimmed. The 20 bytes at the end are less than a
    // record and give no row.
    write_file("NODES.DAT", node("A", "01", "ANN ABLE", "SPRINGFIELD") + node(" ", "02", "", "") +
                                node("W", "03", "BO BLUE", " INDENTED") +
                                node("U", "  ", "SKIPPED", "") +
                                node("X", "X4", "CY CYAN  ", "TOWN   ") + std::string(20, 'Z'));
    EXPECT_EQ(listing(), heading() + row("01", "Available for Chat", "ANN ABLE - SPRINGFIELD") +
                             row("02", "No Caller this Node", "") +
                             row("03", "Chatting with Node ", "BO BLUE") +
                             row("X4", "Drop to DOS Pending", "CY CYAN - TOWN"));
}

// The door only reads the file: one it may not write (another user's) serves without a
// retry or a report.
TEST_F(NodeStatusTest, AReadOnlyFileIsReadWithoutComplaint) {
    write_file("NODES.DAT", node("A", "01", "ANN ABLE", ""));
    std::filesystem::permissions(path("NODES.DAT"), std::filesystem::perms::owner_read);
    EXPECT_EQ(listing(), heading() + row("01", "Available for Chat", "ANN ABLE"));
    for (int r = 1; r <= pc::DefaultScreenRows; ++r) {
        EXPECT_EQ(screen_row(r).find("DOS error"), std::string::npos) << screen_row(r);
    }
}

TEST_F(NodeStatusTest, StatusTextsByCharacter) {
    // Unlisted characters fall back to the chat text. The small a shows that case matters, and 0
    // and 0xFF are the ends of the byte range.
    const std::pair<char, const char*> cases[] = {
        {' ', "No Caller this Node"},  {'A', "Available for Chat"},
        {'D', "Out of Code in Door"},  {'L', "Auto Logoff Pending"},
        {'R', "Chat Request Sent"},    {'U', "Unavailable for Chat"},
        {'T', "Transferring a File"},  {'E', "Entering a Message"},
        {'G', "Chatting with Group"},  {'X', "Drop to DOS Pending"},
        {'W', "Chatting with Node "},  {'a', "Chatting with Node "},
        {'\0', "Chatting with Node "}, {'\xFF', "Chatting with Node "}};
    for (const auto& [status, text] : cases) EXPECT_EQ(node_status_text(status), text) << status;
}

TEST_F(NodeStatusTest, ListingInColourForAnAnsiCaller) {
    AnsiCaller = true;
    write_file("NODES.DAT", node("A", "01", "ANN", ""));
    const std::string out = listing();
    // The status is padded before the next colour begins: 18 characters, 3 blanks up to 21 and 3
    // between the columns make the six blanks seen here.
    EXPECT_NE(
        out.find(" \x1b[1;31m01    \x1b[1;32mAvailable for Chat      \x1b[1;36mANN\x1b[K\r\n"),
        std::string::npos)
        << out;
}

TEST_F(NodeStatusTest, FilesOfAnyShapeNeverFail) {
    std::string any_bytes;
    // The bytes are the same in every run. Neighbours differ by 37 modulo 256, so the data cannot
    // itself contain the erase sequence counted below.
    for (int i = 0; i < 53 * 3; ++i) any_bytes += static_cast<char>((i * 37 + 11) % 256);
    const struct {
        const char* what;
        std::string bytes;
        std::size_t rows;
    } cases[] = {{"empty", "", 0},
                 {"short of a record", std::string(52, 'A'), 0},
                 {"any bytes", any_bytes, 3},
                 {"controls", std::string(53, '\0'), 1}};
    for (const auto& c : cases) {
        write_file("NODES.DAT", c.bytes);
        const std::string out = listing();
        ASSERT_EQ(out.substr(0, heading().size()), heading()) << c.what;
        std::size_t rows = 0;
        // Moves one past each find, so the search goes on behind it and comes to an end.
        for (std::size_t at = 0; (at = out.find("\x1b[K", at)) != std::string::npos; ++at) ++rows;
        EXPECT_EQ(rows, c.rows) << c.what;
    }
    std::filesystem::remove(path("NODES.DAT"));
    EXPECT_EQ(listing(), "");  // missing: nothing at all
}

TEST_F(NodeStatusTest, ListingStopsAtTheMorePromptAndReadsOnSilently) {
    UserRecord.set_u8(userrec::PageLength, 12);
    std::string nodes;
    // The labels run 1A to 9A and then 0A, three times over, so 0A first appears at the tenth
    // node.
    for (int i = 1; i <= 30; ++i) nodes += node("A", std::to_string(i % 10) + "A", "N", "");
    write_file("NODES.DAT", nodes);
    // Both keys are queued before the listing starts, because the More prompt waits for them
    // inside it.
    for (char c : std::string("N\r")) pc::push_key({static_cast<std::uint8_t>(c), 0});
    LineCount = 1;
    const std::string out = listing();
    EXPECT_NE(out.find("More:"), std::string::npos);
    // The three lines of the heading and nine rows fill the page of 12. The N then ends the
    // output, so the tenth node is not shown.
    EXPECT_NE(out.find(row("9A", "Available for Chat", "N")), std::string::npos);
    EXPECT_EQ(out.find(row("0A", "Available for Chat", "N")), std::string::npos) << out;
    // The prompt has read both the N and the CR; none is left for the next question.
    EXPECT_FALSE(local_key_pressed());
}

TEST_F(NodeStatusTest, RequestsForThisNodeAreAnnouncedOnceWithVelreq) {
    PcboardDat.MultiNode = true;
    write_file("VELREQ", "Press F10 to answer.\r\n");
    // This node is 2. A status of "2 " or "x2" counts as a request, so the number may stand in
    // either place, while "03" is for another node. The last record has a blank label and is left
    // out although its status matches.
    write_file("NODES.DAT", node("2", "01", "ANN ABLE", "") + node("A", "02", "ME", "") +
                                node("03", "03", "OTHER", "") + node("x2", "04", "BO BLUE", "") +
                                node("02", "  ", "SKIPPED", ""));
    set_time(12, 0);
    const std::string out = poll();
    const std::string one = "\r\r(ANN ABLE) on node (1) wants to CHAT with you!\a\r\n";
    const std::string four = "(BO BLUE) on node (4) wants to CHAT with you!\a\r\n";
    ASSERT_NE(out.find(one + "Press F10 to answer.\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find(four), std::string::npos) << out;
    EXPECT_EQ(out.find("OTHER"), std::string::npos);
    EXPECT_EQ(out.find("SKIPPED"), std::string::npos);
    // The announcement switches further ones off, which is why the poll an hour later stays silent
    // with the request still in the file.
    EXPECT_FALSE(ChatRequestsOn);
    EXPECT_EQ(LineCount, 2000);
    set_time(13, 0);
    EXPECT_EQ(poll(), "");
}

TEST_F(NodeStatusTest, PollsAtTheIntervalAndAcrossMidnight) {
    PcboardDat.MultiNode = true;
    const std::string request = node("2", "01", "ANN", "");
    write_file("NODES.DAT", node("A", "01", "ANN", ""));
    set_clock(2024, 5, 17, 23, 59, 40);
    EXPECT_EQ(poll(), "");  // read: no request yet
    // From here on the file holds a request, so a silent poll proves that it was not read.
    write_file("NODES.DAT", request);
    set_clock(2024, 5, 17, 23, 59, 50);
    EXPECT_EQ(poll(), "");  // 10 seconds on: not read
    set_clock(2024, 5, 18, 0, 0, 5);
    EXPECT_EQ(poll(), "");  // 25 seconds on, past midnight: not read
    // 31 seconds after the first reading, past the interval of 30. The time of day has gone back
    // to nearly 0, so a plain difference would be negative.
    set_clock(2024, 5, 18, 0, 0, 11);
    EXPECT_NE(poll().find("(ANN) on node (1)"), std::string::npos);
}

TEST_F(NodeStatusTest, SingleNodeBoardNeverPolls) {
    write_file("NODES.DAT", node("2", "01", "ANN", ""));
    set_time(12, 0);
    EXPECT_EQ(poll(), "");
    EXPECT_TRUE(ChatRequestsOn);
    // The time of the last reading was not touched either, so the poll stopped before it looked at
    // the file.
    EXPECT_EQ(LastNodePoll, 0);
}

TEST_F(NodeStatusTest, LineInputPollsThroughItsHook) {
    PcboardDat.MultiNode = true;
    // The label says 07 but the message says node (1): the number announced is the record's place
    // in the file.
    write_file("NODES.DAT", node("2", "07", "ANN", ""));
    set_time(12, 0);
    PcboardDat.KeyboardTimeout = 1;  // the announcement cancels type-ahead: no key ends the wait
    start_capture();
    // The test does not call the poll itself; it has to come from the wait for a key.
    input_line(0);
    EXPECT_NE(captured().find("(ANN) on node (1) wants to CHAT with you!"), std::string::npos);
}

}  // namespace
