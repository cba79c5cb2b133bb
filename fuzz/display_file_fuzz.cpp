// A display file shown to the caller: whatever the file holds (macro codes, ANSI colour
// codes, long lines, Ctrl-Z) and whatever the call's values that the macros expand, the
// caller's line gets exactly what the output path shows (as the capture file has it);
// a caller without ANSI gets no escape the door did not find in the input;
// the local screen's cursor stays on the screen; the display gives back its DOS memory and
// file handles; and with nothing to stop it (no pauses, no time limit, no key, no Ctrl-Z)
// it shows the file to its last line. (A language in PCBOARD.SYS with wildcards may match
// the file in the directory search and then fail to open: the file is not shown.)
//
// Input: a byte of switches (bit 0: the closing form, bit 1: no pauses, bit 2: run mode K,
// which has no time limit, bit 3: the file is its bytes 16 times over, longer than the
// display's read buffer), PCBOARD.SYS (128 bytes, which also says whether the call is remote),
// the caller's USERS record (400 bytes), the message slots $5W$, $6W$, $7L$ and $8S$ (2, 2, 4 and 4
// bytes); then texts ended by a NUL: $3$, $4$, the board's name, the sysop's name, the node number,
// and the keys the caller types at More prompts; the rest is the file.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/board_scratch.h"
#include "fuzz/clean_door.h"
#include "io/hooks.h"
#include "io/local_screen.h"
#include "io/output_copies.h"
#include "io/serial_port.h"
#include "platform/console/keyboard.h"
#include "platform/console/screen.h"
#include "platform/dos/dos_files.h"
#include "platform/serial/memory_line.h"
#include "platform/serial/serial_ports.h"
#include "services/display_files.h"
#include "services/macro_codes.h"
#include "services/status_line.h"
#include "session/pcboard_sys.h"
#include "support/dos_memory.h"
#include "support/saved_text.h"
#include "support/session_state.h"
#include "support/text_utils.h"

namespace {

using board_scratch::check;

constexpr char Esc = 27;
constexpr char CtrlZ = 26;

// The input taken apart in order.
class Fields {
  public:
    explicit Fields(std::string_view input) : rest_(input) {}

    bool take(void* into, std::size_t size) {
        if (rest_.size() < size) return false;
        std::memcpy(into, rest_.data(), size);
        rest_.remove_prefix(size);
        return true;
    }
    std::string_view text() {
        const std::string_view text = rest_.substr(0, rest_.find('\0'));
        rest_.remove_prefix(std::min(text.size() + 1, rest_.size()));
        return text;
    }
    std::string_view rest() const { return rest_; }

  private:
    std::string_view rest_;
};

// What the display is watched through.
struct Watch {
    pc::MemoryLine* line = nullptr;  // the remote caller's, or none in a local session
    bool escapes_allowed = true;
    bool keys_typed = false;
};
Watch watch;

void cursor_on_screen() {
    const pc::CursorPos at = pc::screen_cursor();
    check(at.row >= 0 && at.row < pc::screen_rows() && at.column >= 0 &&
          at.column < pc::ScreenColumns);
    check(cursor_col() >= 1 && cursor_col() <= pc::ScreenColumns);
    check(cursor_row() >= 1 && cursor_row() <= pc::screen_rows());
}

// Everything the output path handed out, as the capture file has it (CAP unset: each text
// unchanged), from the start of the display to its end.
std::string shown() {
    close_capture();
    return board_scratch::get("CAPTURE").value_or("");
}

bool take_call(Fields& fields, std::uint8_t switches) {
    if (!fields.take(PcboardSys.bytes.data(), pcbsys::Size) ||
        !fields.take(UserRecord.bytes.data(), userrec::Size) || !fields.take(&Word5, 2) ||
        !fields.take(&Word6, 2) || !fields.take(&Long7, 4) || !fields.take(Single8.data(), 4)) {
        return false;
    }
    take_call_values();
    RunMode = (switches & 4) != 0 ? 'K' : '-';
    NoPause = (switches & 2) != 0;
    CallerName = PcboardSys.text(pcbsys::FullName);
    trim_right(CallerName);
    EffectiveLevel = UserRecord.u8(userrec::SecurityLevel);
    Text3 = fields.text();
    Text4 = fields.text();
    savestr(PcboardDat.BoardName, fields.text());
    savestr(PcboardDat.SysopName, fields.text());
    savestr(PcboardDat.NodeNumberText, fields.text());
    watch.keys_typed = false;
    for (char key : fields.text()) {
        if (key == 0) continue;
        pc::push_key({static_cast<std::uint8_t>(key), 0});
        watch.keys_typed = true;
    }
    PcboardDat.KeyboardTimeout = 1;  // a More prompt nobody answers ends the call
    return true;
}

void open_line() {
    pc::init_uarts();
    watch.line = nullptr;
    if (LocalSession) return;
    watch.line = &pc::plug_memory_line(1);
    PortNumber = 0;
    UseBiosDriver = true;  // each byte reaches the line as it is sent
    com_open();
}

std::string repeated(const std::string& bytes, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += bytes;
    return all;
}

// A language extension as boards write them, which names a file of its own or none.
bool plain_language() {
    return std::ranges::all_of(LanguageExt.view(), [](char c) {
        return c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
               (c >= 'a' && c <= 'z');
    });
}

void close_handles_since(const std::array<bool, 20>& before) {
    const auto now = board_scratch::open_handles();
    for (std::size_t handle = 0; handle < now.size(); ++handle) {
        if (now[handle] && !before[handle]) {
            static_cast<void>(pc::dos_close(static_cast<std::uint16_t>(handle)));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    board_scratch::enter(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty()) return 0;
    board_scratch::start_input();
    start_clean_door();
    Fields fields(input.substr(1));
    if (!take_call(fields, data[0])) return 0;
    std::string file(fields.rest());
    if ((data[0] & 8) != 0) file = repeated(file, 16);
    board_scratch::put("SHOW", file);
    open_line();
    status_line_init();
    CaptureName = std::string(board_scratch::Drive) + "\\CAPTURE";
    open_capture();
    check(CaptureOpen);
    watch.escapes_allowed = AnsiCaller || input.find(Esc) != std::string_view::npos;
    const bool unstopped = NoPause && RunMode == 'K' && !watch.keys_typed && plain_language() &&
                           file.find(CtrlZ) == std::string::npos;

    const auto handles = board_scratch::open_handles();
    const std::uint32_t memory = dos_largest_block();
    const std::uint8_t form = (data[0] & 1) ? display_form::Closing : display_form::Plain;
    const auto ended = board_scratch::exit_code_of(
        [form] { show_display_file(std::string(board_scratch::Drive) + "\\SHOW", form); });
    if (ended) {
        close_handles_since(handles);  // the program would have ended here
    } else {
        check(board_scratch::open_handles() == handles);
        check(dos_largest_block() == memory);
    }
    const std::string all = shown();
    check(watch.escapes_allowed || all.find(Esc) == std::string::npos);
    if (watch.line != nullptr) {
        const std::string sent = watch.line->take_sent();
        // A fatal end closes the line before its last words, which only the capture gets.
        check(ended ? all.starts_with(sent) : sent == all);
    }
    if (!ended && unstopped) check(std::ranges::count(all, '\n') >= std::ranges::count(file, '\r'));
    cursor_on_screen();
    pc::init_uarts();
    return 0;
}
