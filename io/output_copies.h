#pragma once
// The copies of everything displayed: the session capture file and the printer.
#include <string_view>

#include "io/text_file.h"

extern bool PrinterEcho;  // everything displayed is also printed
extern bool CaptureOpen;
extern TextFile CaptureFile;

// Load-time values: no copies.
void init_output_copies();

// To the board's printer, at most 128 characters; a time-out switches printing off for the
// rest of the call (the board's printer switch and PrinterEcho).
void print_text(std::string_view text);

// The capture file (CaptureName), appended to; CaptureOpen says whether it opened.
void open_capture();
void close_capture();
// One displayed text into the open capture file: with CAP=ON a text of more than two
// characters becomes a marked line of its own. A failed write is a run-time error.
void capture_text(std::string_view text);
