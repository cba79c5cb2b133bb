#pragma once
// Macro codes ($NAME$, @TIMELEFT@, ...) replaced by session values just before a text is
// shown or logged, and the message-parameter slots that the door's own messages use.
#include <cstdint>
#include <string_view>

#include "common/lstring.h"
#include "support/number_text.h"

// Filled by the code about to show a message; never cleared, so they keep the last value.
extern LString<65> Text3;
extern LString<65> Text4;
extern std::uint16_t Word5;
extern std::uint16_t Word6;
extern std::int32_t Long7;
extern MbfSingle Single8;

void init_macro_params();

// Replaces each code, in table order, at most 10 times; the result is cut to 255.
void expand_macros(LString<255>& text);

// YYMMDD as stored in the user record, shown as MM-DD-YY (characters moved, not checked).
LString<8> format_user_date(std::string_view yymmdd);
// Today as YYMMDD, year modulo 100.
LString<6> today_user_date();
// Kilobytes the caller may still download today, 0 to 65535.
std::uint16_t bytes_left_k();
