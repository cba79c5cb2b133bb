// PCBOARD.DAT, whatever its bytes, as the door reads it. The lines are worked out here as
// the layout describes them (LF ends a line, CR vanishes, Ctrl-Z ends a text, characters
// past the 255th are dropped up to the line's end, nothing read gives a Ctrl-Z, "#"
// lines passed over before the skipped lines and lines 1, 66, 67 and 113), and every
// setting the door keeps must be the value of its line, of its kind; a version line without
// 14 at characters 21-22 is warned of on the console. The reader gives back its handle and
// its DOS memory.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/board_scratch.h"
#include "fuzz/clean_door.h"
#include "io/colour_codes.h"
#include "session/command_words.h"
#include "session/pcboard_dat.h"
#include "support/dos_memory.h"
#include "support/saved_text.h"
#include "support/session_state.h"

namespace {

using board_scratch::check;

constexpr int LineCount = 150;
constexpr std::size_t LineMax = 255;
constexpr std::size_t TextMax = 254;
constexpr char CtrlZ = 26;

// Lines before which "#" lines are passed over: the skipped lines, and four others.
const std::set<int>& comment_lines() {
    static const std::set<int> lines = [] {
        std::set<int> n{1, 3, 48, 59, 66, 67, 68, 70, 73, 83, 85, 88, 95, 108, 113, 117, 150};
        for (auto [first, last] :
             {std::pair{6, 24}, {43, 45}, {50, 52}, {62, 64}, {79, 80}, {121, 148}})
            for (int i = first; i <= last; ++i) n.insert(i);
        return n;
    }();
    return lines;
}

class Lines {
  public:
    explicit Lines(std::string_view file) : file_(file) {}

    std::string next() {
        std::string line;
        while (at_ < file_.size()) {
            const char c = file_[at_++];
            if (c == '\n') return line;
            if (c == '\r') continue;
            if (c == CtrlZ) break;
            if (line.size() < LineMax) line += c;
        }
        return line.empty() ? std::string(1, CtrlZ) : line;
    }

  private:
    std::string_view file_;
    std::size_t at_ = 0;
};

// Lines 1 to 150 (index 0 unused).
std::vector<std::string> dat_lines(std::string_view file) {
    Lines reader(file);
    std::vector<std::string> lines(LineCount + 1);
    for (int n = 1; n <= LineCount; ++n) {
        std::string text = reader.next();
        if (comment_lines().count(n) != 0)
            while (!text.empty() && text[0] == '#') text = reader.next();
        lines[n] = text;
    }
    return lines;
}

void check_text(const SavedText& text, std::string_view line) {
    check(saved_text_view(text) == line.substr(0, TextMax));
}

void check_settings(const std::vector<std::string>& line) {
    const PcboardDatSettings& d = PcboardDat;
    for (auto [text, n] : {std::pair{&d.SysopName, 2},
                           {&d.UsersPath, 29},
                           {&d.NodeStatusPath, 41},
                           {&d.LogoffScreen, 47},
                           {&d.OffHookCommand, 56},
                           {&d.NodeNumberText, 91},
                           {&d.BoardName, 94}})
        check_text(*text, line[n]);
    for (int i = 0; i < 10; ++i) check_text(d.SysopMacros[i], line[97 + i]);
    for (auto [flag, n] : {std::pair{d.LocalGraphics, 5},
                           {d.IgnoreCts, 57},
                           {d.OffHookAfterCall, 61},
                           {d.NoInputFilter, 71},
                           {d.ExitAfterCall, 78},
                           {d.SubscriptionMode, 81},
                           {d.MultiNode, 90},
                           {d.EventActive, 112},
                           {d.NoTimeCut, 116}})
        check(flag == (line[n][0] == '-' || line[n][0] == 'Y'));
    for (auto [number, n] : {std::pair{d.KeyboardTimeout, 89},
                             {d.NodeCheckSeconds, 93},
                             {d.EventLeadMinutes, 114},
                             {d.PrinterPort, 119}})
        check(number == dat_number(line[n]));
    check(d.ArchiveExt.view() == std::string_view(line[96]).substr(0, 4));
    check(d.EventTime.view() == std::string_view(line[113]).substr(0, 7));

    // The node number goes after the caller log's name on a multi-node board.
    std::string log = line[30].substr(0, TextMax);
    if (d.MultiNode) log = (log + line[91].substr(0, 128)).substr(0, LineMax);
    check(saved_text_view(d.CallerLogName) == log);

    const std::string& port = line[52];
    check(PortNumber == (port.size() < 4 || port[3] == 'E' ? -1 : port[3] - '1'));
    check(ColourTable[0].view() == (line[111] + ";" + line[110]).substr(0, 8));

    const std::string& version = line[1];
    const bool known = version.size() >= 22 && version[20] == '1' && version[21] == '4';
    check(screen_shows("Warning: not tested with this version of PCBoard!") == !known);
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
    take_command_words({"REGDOOR.CFG", std::string(board_scratch::Drive) + "\\"});
    board_scratch::put("PCBOARD.DAT", file);
    const auto handles = board_scratch::open_handles();
    const std::uint32_t memory = dos_largest_block();

    check(!board_scratch::exit_code_of(read_pcboard_dat));
    check(board_scratch::open_handles() == handles);
    check(dos_largest_block() == memory);
    check_settings(dat_lines(file));
    return 0;
}
