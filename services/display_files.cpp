#include "services/display_files.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "io/colour_codes.h"
#include "io/line_input.h"
#include "io/local_screen.h"
#include "io/output_path.h"
#include "services/call_watch.h"
#include "services/macro_codes.h"
#include "services/status_line.h"
#include "services/time_limits.h"
#include "support/dos_file_calls.h"
#include "support/dos_memory.h"
#include "support/session_state.h"

namespace {

constexpr std::uint16_t ReadBufferSize = 12288;
constexpr std::size_t LinePiece = 128;
constexpr std::uint8_t CtrlZ = 26;
constexpr std::int16_t NonStop = -30000;
// Counts above it come only from lines shown; the set values are 0, 1, 2000, 9000 and below 0.
constexpr std::int16_t CountingLimit = 1000;

// The first of: ANSI with language, ANSI, language, plain; empty when none exists.
LString<50> resolve_display_name(std::string_view name) {
    const LString<10> language = LanguageExt;
    auto candidate = [&](std::string_view suffix) {
        LString<50> file = name;
        file += LString<10>(suffix).view();
        return file;
    };
    LString<50> tried[4];
    int count = 0;
    if (AnsiCaller) {
        LString<10> graphics = "G";
        graphics += language;
        tried[count++] = candidate(graphics);
        tried[count++] = candidate("G");
    }
    tried[count++] = candidate(language);
    tried[count++] = candidate("");
    for (int i = 0; i < count; ++i)
        if (file_exists(tried[i])) return tried[i];
    return "";
}

// Every byte but these three is text of the line.
constexpr std::uint8_t LineBreaks[] = {'\r', '\n', CtrlZ};

bool is_plain(std::uint8_t b) {
    return std::find(std::begin(LineBreaks), std::end(LineBreaks), b) == std::end(LineBreaks);
}

// Where the plain bytes from from run to, at most to end: each break is looked for with
// memchr, which takes a long run much faster than a test of every byte.
const std::uint8_t* end_of_plain(const std::uint8_t* from, const std::uint8_t* end) {
    for (const std::uint8_t b : LineBreaks) {
        if (const void* hit = std::memchr(from, b, static_cast<std::size_t>(end - from)))
            end = static_cast<const std::uint8_t*>(hit);
    }
    return end;
}

// A line that clears the screen or restores the cursor takes the status-line rows too.
bool takes_whole_screen(const LString<255>& line) {
    return line.size() > 3 && line[0] == 27 && line[1] == '[' && (line[3] == 'J' || line[2] == 'u');
}

void flush_line(LString<255>& line) {
    expand_macros(line);
    if (takes_whole_screen(line)) {
        full_screen_scroll();
        StatusLineShown = false;
        LineCount = 0;
    }
    display(line);
    line = "";
}

// One display file from an open handle; ends at a Ctrl-Z, the end, or a stop.
void show_from(std::int16_t handle, std::uint8_t form) {
    std::uint8_t* buffer = nullptr;
    dos_getmem(buffer, ReadBufferSize);
    std::int32_t count = 0;
    std::int32_t at = 0;
    LString<255> line;
    for (;;) {
        LastColour = "";  // the file's own sequences may have changed the caller's colour
        if (at >= count) {
            buffer[0] = CtrlZ;
            count = std::max<std::int32_t>(handle_read(handle, buffer, ReadBufferSize), 1);
            at = 0;
        }
        if (is_plain(buffer[at])) {
            // A run of plain bytes joins the line at once, up to where the line is full.
            const std::int32_t end = std::min<std::int32_t>(
                count, at + static_cast<std::int32_t>(LinePiece - line.size()));
            const std::int32_t from = at;
            at = static_cast<std::int32_t>(end_of_plain(buffer + at, buffer + end) - buffer);
            line += std::string_view(reinterpret_cast<const char*>(buffer + from),
                                     static_cast<std::size_t>(at - from));
            if (line.size() == LinePiece) flush_line(line);
            continue;
        }
        const std::uint8_t b = buffer[at++];
        if (b == '\n') continue;
        if (b == CtrlZ) break;
        if (form == display_form::Closing) {
            if (!line.empty() && line[0] == ';') line[0] = ' ';
            expand_macros(line);
            display_line(line);
            line = "";
        } else {
            flush_line(line);
            newline();
        }
        if (more_check()) break;
    }
    flush_line(line);
    dos_freemem(buffer);
}

}  // namespace

void show_display_file(std::string_view name, std::uint8_t form) {
    if (more_check()) return;
    const LString<50> file = resolve_display_name(name);
    if (file.empty()) return;
    const std::int16_t handle = handle_open(file, 0);
    if (handle < 0) return;
    reset_colour();
    show_from(handle, form);
    handle_close(handle);
    draw_status_line(status_layout::Normal);
}

void show_file(std::string_view name) {
    show_display_file(name, display_form::Plain);
}

bool more_check() {
    check_time_exceeded();
    if (CallOver || LineCount >= LineCountStopped) return true;
    const std::uint8_t page = UserRecord.u8(userrec::PageLength);
    if (NoPause || page <= 10) {
        // Without pauses nothing brings the count back; left to climb, it would reach
        // the stop values after some thousand lines and end a long display by itself.
        if (LineCount > CountingLimit) LineCount = 1;
        return false;
    }
    const LString<255> saved_line = InputLine;
    const LString<255> saved_word = CurrentWord;
    bool stop = false;
    if (LineCount > page) {
        for (;;) {
            if (RunMode != 'K') show_time_left();
            ask_answer("More:", "(Enter) or (Y)es, (N)o, (NS)non-stop? ");
            LineCount = 1;
            next_word();
            // Once the call is over every answer counts as "N".
            const char first = CallOver ? 'N' : (CurrentWord.empty() ? '\0' : CurrentWord[0]);
            const char second = CurrentWord.size() > 1 ? CurrentWord[1] : '\0';
            if (first == 'N' && second == 'S') {
                LineCount = NonStop;
                break;
            }
            if (first == 'N') {
                LineCount = LineCountStopped;
                stop = true;
                break;
            }
            if (first == '\0' || first == 'Y') break;
            if (first == 'F') InputLine = "";
        }
    }
    InputLine = saved_line;
    CurrentWord = saved_word;
    return stop;
}

void ask_answer(std::string_view label, std::string_view choices) {
    const LString<80> shown_label = label;
    const LString<80> shown_choices = choices;
    show_yellow(shown_label);
    display_space();
    show_green(shown_choices);
    input_line(static_cast<std::int16_t>(shown_label.size() + shown_choices.size() + 12));
    LineCount = 1;
}
