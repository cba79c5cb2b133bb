#pragma once
// The door's one fatal path: the error goes to "$door.err", the console, the caller log
// and the caller, then the door ends with exit code 99. Run-time errors (failed checked
// file operations among them) take the same path through the exit procedure.
#include <string_view>

// The error also goes to the host's log (platform/host/host_log.h) with host_detail: what a
// sysop on the host needs beside the text, such as the host file behind a DOS name; and
// host_hint, when there is one, as a line of its own after it (what to try instead).
[[noreturn]] void fatal_error(std::string_view text, std::string_view host_detail = {},
                              std::string_view host_hint = {});
// Two bells on the console, then fatal_error of "Error: " and the text.
[[noreturn]] void report_error(std::string_view text, std::string_view host_detail = {},
                               std::string_view host_hint = {});
// report_error of "Can't open: " and the name last handed to a file operation.
[[noreturn]] void cant_open();
// A fault the door goes on with, entered in "$door.err" as a fatal error's two lines are,
// so that a sysop who looks there finds it.
void note_error(std::string_view text);

// Chains runtime_error_exit in front of the exit procedure in force; once at start-up.
void install_error_hooks();
void runtime_error_exit();
// Up to 15 seconds, ended at once by a waiting local key (which stays unread).
void pause_for_key();
