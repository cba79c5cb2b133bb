// The caller's line input on a raw line (fd:N, stdio): whatever the caller types, however
// the host splits it, on either serial driver, every line that read_line takes keeps to
// its limit, holds only characters line input accepts and only ones the caller typed, in
// the order typed (Tab's blanks aside); no line ends without the caller's Enter, and the
// call ends once he hangs up. A caller who types only text and Enter gets each line as he
// typed it, cut to the limit.
//
// Input: a byte of switches (bit 0: the door's own driver, else the BIOS one; bit 1: a pipe
// each way as stdio has them, else a socket as fd:N has it), the limit of each line, a
// byte that chooses the split (see Pieces), then the caller's bytes.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/board_scratch.h"
#include "fuzz/caller_end.h"
#include "fuzz/clean_door.h"
#include "io/hooks.h"
#include "io/line_input.h"
#include "io/serial_port.h"
#include "platform/machine/cpu.h"
#include "platform/machine/pic.h"
#include "platform/serial/serial_ports.h"
#include "platform/serial/stream_line.h"
#include "support/session_state.h"

namespace {

using board_scratch::check;

constexpr std::size_t MostCallerBytes = 1024;  // several lines; a longer paste only slows runs
constexpr std::string_view CallEndedLine = "\xE3";

// The fd: line as wired, except that it hands the UART each byte as soon as the receiver is
// free: pacing a paste at the bit rate runs on the host's clock, which no target waits on.
// It also tells when the UART has taken every byte sent: all were read from the host, and
// the UART, its receiver free, found none left.
class UnpacedLine final : public pc::StreamLine {
  public:
    using StreamLine::StreamLine;
    bool backed_up() const override { return false; }
    std::optional<pc::LineByte> receive() override {
        const std::optional<pc::LineByte> byte = StreamLine::receive();
        found_none_ = !byte;
        return byte;
    }
    bool took_all(std::size_t sent) const { return read_ == sent && found_none_; }

  protected:
    void take_arrived(std::span<const std::uint8_t> arrived) override {
        read_ += arrived.size();
        found_none_ = false;
        StreamLine::take_arrived(arrived);
    }

  private:
    std::size_t read_ = 0;
    bool found_none_ = false;
};

// The caller, typing on while the door waits.
struct Caller {
    CallerEnd* end = nullptr;
    Pieces* pieces = nullptr;
    std::size_t typed = 0;
    const UnpacedLine* line = nullptr;
    bool hung_up = false;
};
Caller caller;

// Once he has typed all, the caller hangs up when the door has taken all of it, or when he
// has held the door's output (a received stop character holds it until the next byte comes).
bool done_typing() {
    if (!caller.pieces->done() || caller.hung_up) return false;
    return OutputHeld || (caller.line->took_all(caller.typed) && !com_char_ready());
}

// Every pass of a wait of the door: the caller's next piece arrives, or he hangs up. What
// the door echoed is taken away with each piece, so that the line never fills.
void type_on() {
    if (!caller.pieces->done()) {
        caller.end->send(caller.pieces->next());
        static_cast<void>(caller.end->received());
    } else if (done_typing()) {
        caller.hung_up = true;
        caller.end->hang_up();
    }
}

// The carrier watch without its grace: a lost carrier ends the call.
void watch_carrier() {
    if (!com_carrier()) CallOver = true;
}

// A character line input takes into a line.
bool taken(char c) {
    const auto key = static_cast<std::uint8_t>(c);
    return key >= ' ' && key != 127 && input_filter(key) == key;
}

// The lines a caller who types nothing but text, Enter and line feeds (which line input
// passes over) has typed, each cut to the limit; none for other typing.
std::optional<std::vector<std::string>> plain_lines(std::string_view typed, std::size_t limit) {
    std::vector<std::string> lines(1);
    for (char c : typed) {
        if (c == '\r') {
            lines.emplace_back();
        } else if (c < ' ' || c > '~') {
            if (c != '\n') return std::nullopt;
        } else if (lines.back().size() < limit) {
            lines.back() += c;
        }
    }
    lines.pop_back();  // no Enter after it: the caller hung up first
    return lines;
}

void start_call(const CallerEnd& end, bool own_driver) {
    board_scratch::start_input();
    start_clean_door();
    pc::init_uarts();
    pc::init_pic();
    pc::init_cpu();
    PcboardSys.set_text(pcbsys::Display, "-1");  // the sysop watches the caller type
    init_io_hooks();                             // caller I/O alone: the floors above do nothing
    Hooks.on_wait = [](Wait& wait) {
        type_on();
        if (!wait.for_key) watch_carrier();  // the key wait reports a dead line itself
        return true;
    };
    Hooks.on_line_end = watch_carrier;
    Hooks.on_line_dead = watch_carrier;
    auto line = std::make_unique<UnpacedLine>(end.door_in(), end.door_out());
    caller.line = line.get();
    pc::plug_serial_line(1, std::move(line));
    LocalSession = false;
    PortNumber = 0;
    UseBiosDriver = !own_driver;
    com_open();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    board_scratch::enter(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::string_view typed(reinterpret_cast<const char*>(data + 3),
                                 std::min(size - 3, MostCallerBytes));
    const std::size_t limit = std::clamp<std::size_t>(data[1], 1, 255);
    CallerEnd end((data[0] & 2) != 0 ? CallerEnd::Wiring::Pipes : CallerEnd::Wiring::Socket);
    check(end.connected());
    Pieces pieces(typed, data[2]);
    caller = {&end, &pieces, typed.size(), nullptr, false};
    start_call(end, (data[0] & 1) != 0);

    const auto enters = static_cast<std::size_t>(std::count(typed.begin(), typed.end(), '\r'));
    std::vector<std::string> lines;
    std::size_t typed_at = 0;  // how far the lines so far have come in what was typed
    for (;;) {
        LString<255> line;
        read_line(line, data[1]);
        if (line.view() == CallEndedLine) break;
        check(line.size() <= limit);
        for (char c : line.view()) {
            check(taken(c));
            if (c == ' ') continue;  // Tab gives blanks of its own
            typed_at = typed.find(c, typed_at);
            check(typed_at != std::string_view::npos);
            ++typed_at;
        }
        if (CallOver) break;  // the line was cut short by the end of the call
        lines.emplace_back(line.view());
        check(lines.size() <= enters);
    }
    check(CallOver);
    if (const auto plain = plain_lines(typed, limit)) check(lines == *plain);
    com_close();
    pc::init_uarts();  // the line is given back before its descriptors go
    return 0;
}
