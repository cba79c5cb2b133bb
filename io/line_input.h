#pragma once
// All input of the door: get_key waits for one key from the sysop's type-ahead, a
// key-input file, the local keyboard or the caller's line, keeping the session alive
// while it waits; line editing, the command line with its non-stop suffix, prompts and
// the yes/no question sit on top of it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/lstring.h"
#include "io/text_file.h"

// Keys of get_key besides characters.
namespace key_code {
constexpr std::uint8_t CallEnded = 227;  // the call is over or the carrier is gone
constexpr std::uint8_t Nothing = 255;    // a sysop key was handled
constexpr std::uint8_t OutputStopped = 11;
}  // namespace key_code

extern LString<255> PromptPrefix;  // what stood on the line when read_line began
extern const std::array<LString<13>, 2> HintTable;
extern bool QueuedInputOpen;
extern TextFile QueuedInput;  // the sysop's key-input file
extern bool AwaitingCaller;
// While set, get_key takes no key from the caller's line (they wait there): for the few
// answers that only the sysop at the console may give.
extern bool LocalKeysOnly;
extern std::int16_t CurrentWordValue;  // the digits of CurrentWord

// Load-time values.
void init_line_input();

std::uint8_t get_key();
// A typed line without its Enter, at most max (1 to 255) characters.
void read_line(LString<255>& buffer, std::size_t max);
// Reads InputLine in upper case; erase > 0 wipes the prompt line afterwards.
void input_line(std::int16_t erase);
void prompt_line(std::string_view prompt, std::string_view hint);
void prompt_input(std::string_view prompt, std::string_view hint);
// Asks until the answer begins with Y, N or Q (Enter gives the default, 0 no, 1 yes)
// or the call is over; the answer's first word is then in CurrentWord.
void ask_yes_no(std::string_view prompt, int default_answer);
// 0 for a key that line input rejects. On a ",utf8" line every key from 80h up passes.
std::uint8_t input_filter(std::uint8_t key);
// The next word of InputLine (up to a blank, control character, ";" or ",") into
// CurrentWord; the word and its separator leave InputLine.
void next_word();
