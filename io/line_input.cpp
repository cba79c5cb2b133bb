/*
 * Turns single keys into answers in layers: read_line edits and echoes a line from get_key,
 * input_line puts it in InputLine in upper case and takes off a non-stop suffix, and next_word
 * peels words off InputLine into CurrentWord. The prompts and the yes/no question run on top and
 * share these two texts, so reading a new line replaces words not yet taken. LineCount starts
 * again at 1 with each line read, and a stopped output makes the prompt and the text typed so far
 * appear again.
 */
#include "io/line_input.h"

#include <algorithm>

#include "io/colour_codes.h"
#include "io/hooks.h"
#include "io/local_screen.h"
#include "io/output_path.h"
#include "io/serial_port.h"
#include "support/number_text.h"
#include "support/session_state.h"
#include "support/text_utils.h"

LString<255> PromptPrefix;
const std::array<LString<13>, 2> HintTable{"(Enter)=no? ", "(Enter)=yes? "};
bool QueuedInputOpen = false;
TextFile QueuedInput;
bool AwaitingCaller = false;
bool LocalKeysOnly = false;
std::int16_t CurrentWordValue = 0;

namespace {

constexpr std::int16_t Interrupted = 1000;
constexpr std::int16_t NonStop = -30000;
constexpr std::size_t WordMax = 128;
constexpr std::size_t PromptMax = 80;
constexpr std::string_view RubOut = "\b \b";

// The buffer must not be empty, as size() - 1 would wrap; both callers test that first.
void rub_out(LString<255>& buffer) {
    buffer.set_length(buffer.size() - 1);
    display(RubOut);
}

// The filter comes before the length test, so a rejected key is dropped silently even when the
// buffer is full; an accepted one then rings the bell and is not stored.
void add_char(LString<255>& buffer, std::uint8_t key, std::size_t max) {
    key = input_filter(key);
    if (key == 0) return;
    if (buffer.size() >= max) {
        display("\a\x18\b \b");
        return;
    }
    if (cursor_col() > 79) newline();
    buffer += static_cast<char>(key);
    display_char(static_cast<char>(key));
}

// Fills up to the next multiple of 4 of the buffer's length, not of the screen column: length 5
// grows to 8, length 4 also to 8. The comparison with before ends the loop when the buffer is full
// and nothing more goes in.
void add_tab(LString<255>& buffer, std::size_t max) {
    std::size_t before = 0;
    do {
        before = buffer.size();
        add_char(buffer, ' ', max);
    } while (buffer.size() != before && buffer.size() != max && buffer.size() % 4 != 0);
}

bool separator(char c) {
    // Without the cast, characters from 80h up would be negative where char is signed and would
    // count as blanks.
    return static_cast<std::uint8_t>(c) <= 32 || c == ';' || c == ',';
}

// 1-based position of the first pattern in text, 0 when there is none.
std::size_t position(std::string_view text, std::string_view pattern) {
    std::size_t at = text.find(pattern);
    return at == std::string_view::npos ? 0 : at + 1;
}

}  // namespace

void init_line_input() {
    PromptPrefix = "";
    if (QueuedInputOpen) static_cast<void>(close_text(QueuedInput));
    QueuedInputOpen = false;
    QueuedInput = TextFile{};
    AwaitingCaller = false;
    LocalKeysOnly = false;
    CurrentWordValue = 0;
}

void read_line(LString<255>& buffer, std::size_t max) {
    buffer = "";
    max = std::clamp<std::size_t>(max, 1, buffer.capacity);
    reset_colour();
    // The prefix is saved before any echo, so that CurrentLine can be put together at the end from
    // it and the finished text, whatever was rubbed out between.
    PromptPrefix = CurrentLine;
    if (LineCount > Interrupted) redraw_prompt();
    LineCount = 1;
    display(buffer);  // polls a local key only
    Hooks.on_line_input_begin();
    std::uint8_t key = 0;
    do {
        Hooks.on_line_input_key();
        if (LineCount >= LineCountStopped) {
            redraw_prompt();
            display(buffer);
        }
        key = get_key();
        switch (key) {
            // Only 13 ends the loop below. A line feed is swallowed here, so a terminal that sends
            // CR LF does not give a second, empty line.
            case 13:
            case 10:
            case key_code::Nothing:
                break;
            case 27:
                while (!buffer.empty()) rub_out(buffer);
                break;
            case 9:
                add_tab(buffer, max);
                break;
            case 8:
            case 127:
                if (!buffer.empty()) rub_out(buffer);
                break;
            // Also the value of key_code::OutputStopped, so a typed Ctrl-K and a stopped output
            // are handled alike.
            case 11:
                abort_output();
                break;
            case key_code::CallEnded:
                Hooks.on_line_dead();
                // The code of CallEnded (227) as the whole text; this way out skips the rebuilding
                // of CurrentLine.
                buffer = "\xE3";
                return;
            default:
                if (key >= 32) {
                    add_char(buffer, key, max);
                } else {
                    // Wipes whatever a terminal showed for the control character.
                    display("\x18\x18\x18\b\b\b   \b\b\b");
                }
        }
    } while (key != 13 && !CallOver);
    CurrentLine = PromptPrefix;
    CurrentLine += buffer;
    PromptPrefix = "";
}

void input_line(std::int16_t erase) {
    InputLine = "";
    read_line(InputLine, InputLine.capacity);
    upcase_text(InputLine);
    if (erase > 0) {
        erase_line(static_cast<int>(InputLine.size()));
    } else {
        newline();
    }
    // The suffix counts only at the very end: in "Y NS" p is 2 and the size 4, so "Y" remains,
    // while "Y NS 2" stays whole. Testing p > 0 first also covers an empty line, where size() - 2
    // wraps.
    std::size_t p = position(InputLine, " NS");
    if (p == 0) p = position(InputLine, ";NS");
    if (p > 0 && p == InputLine.size() - 2) {
        InputLine.set_length(p - 1);
        LineCount = NonStop;
    }
}

void prompt_line(std::string_view prompt, std::string_view hint) {
    show_yellow(prompt.substr(0, PromptMax));
    display_space();
    show_green(hint.substr(0, PromptMax));
}

void prompt_input(std::string_view prompt, std::string_view hint) {
    prompt_line(prompt, hint);
    input_line(0);
}

void ask_yes_no(std::string_view prompt, int default_answer) {
    const LString<13>& hint = HintTable[default_answer != 0 ? 1 : 0];
    prompt = prompt.substr(0, PromptMax);
    for (;;) {
        CurrentWord = hint.view();
        prompt_input(prompt, CurrentWord);
        if (InputLine.empty()) InputLine = hint.view().substr(8, 1);  // "n" or "y"
        upcase_text(InputLine);
        // Leaves before the answer is judged: an ended call brings no Y, N or Q, and the question
        // would repeat without end.
        if (CallOver) break;
        char first = InputLine[0];
        if (first == 'Y' || first == 'N' || first == 'Q') break;
    }
    next_word();
}

std::uint8_t input_filter(std::uint8_t key) {
    if (PcboardDat.NoInputFilter) return key;
    // The filter keeps line noise and a terminal of another character set out of the
    // answers. On a ",utf8" line neither reaches us: each character from 80h up was
    // decoded from the caller's UTF-8, an accented letter as he typed it.
    if (key >= 0x80 && com_line_status().utf8) return key;
    bool rejected = key <= 7 || (key >= 10 && key <= 12) || (key >= 14 && key <= 26) || key == 30 ||
                    (key >= 128 && key <= 168) || (key >= 224 && key <= 246) || key >= 251;
    return rejected ? 0 : key;
}

void next_word() {
    CurrentWord = "";
    trim_left(InputLine);
    trim_right(InputLine);
    std::string_view line = InputLine;
    std::size_t run = 0;
    while (run < line.size() && !separator(line[run])) ++run;
    // The word must be copied out before InputLine changes, because line is a view of it. "YES;NO"
    // gives "YES" and leaves "NO"; the min below keeps substr inside the text when no separator
    // follows the last word.
    CurrentWord = line.substr(0, std::min(run, WordMax));
    InputLine = line.substr(std::min(run + 1, line.size()));
    CurrentWordValue = digits_to_int(CurrentWord);
}
