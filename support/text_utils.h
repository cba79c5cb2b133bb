/*
 * Declares the text helpers and defines the in-place ones as templates, so that one body serves
 * LStrings of every capacity.
 */
#pragma once
// Text operations on LStrings: trimming, padding, upper-casing, replacing, joining.
#include <string_view>

#include "common/lstring.h"

// Strips spaces and control characters alike. The unsigned comparison matters: where char is
// signed, codes from 128 up would be negative and be trimmed as well.
template <std::size_t N>
void trim_right(LString<N>& text) {
    std::size_t n = text.size();
    while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= 32) --n;
    text.set_length(n);
}
template <std::size_t N>
void trim_left(LString<N>& text) {
    std::size_t skip = 0;
    while (skip < text.size() && static_cast<unsigned char>(text[skip]) <= 32) ++skip;
    text = text.view().substr(skip);
}
// Changes only a to z; accented letters and other codes stay as they are.
template <std::size_t N>
void upcase_text(LString<N>& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 32);
}

LString<80> pad_right(std::string_view text, int width);
void replace_all(LString<255>& text, std::string_view pattern, std::string_view replacement);
LString<50> join_path(std::string_view directory, std::string_view name);
LString<50> join_three(std::string_view a, std::string_view b, std::string_view c);
bool env_switch_on(std::string_view name);
