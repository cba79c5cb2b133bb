#pragma once
// The setup program's screen: 80 x 25, positions given as column and row from 1, output
// into regions of whole rows.
#include <string_view>

#include "common/reg_settings.h"

constexpr int SetupRows = 25;
// As the title screen shows it.
constexpr std::string_view SetupVersion = "2.2";

// Makes rows top to bottom the output region and clears them.
void clear_region(int top, int bottom);
// Writes text at an absolute column and row.
void write_at(int column, int row, std::string_view text);

// The whole screen cleared, with the three credit lines on rows 2 to 4.
void show_header();
// The title screen, shown for 4 seconds.
void show_title();
// Asks whether answers also go to the caller log; the answer replaces LogAnswers.
void ask_log_answers(RegSettings& settings);
