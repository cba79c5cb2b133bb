#include "io/hooks.h"

#include "io/local_screen.h"

namespace {

void nothing() {}
void drop_scan_code() {
    read_local_key();
}
bool unwatched(Wait&) {
    return true;  // nothing to check: the wait goes on as long as its own rule says
}
char idle() {
    return '0';
}
void ignore_code(char) {}
void keep_text(LString<255>&) {}

constexpr IoHooks Defaults{
    .on_sysop_key = drop_scan_code,
    .on_line_end = nothing,
    .on_line_dead = nothing,
    .on_wait = unwatched,
    .on_key_wait_begin = idle,
    .on_key_wait_end = ignore_code,
    .on_line_input_begin = nothing,
    .on_line_input_key = nothing,
    .on_macro_text = keep_text,
};

}  // namespace

IoHooks Hooks = Defaults;

void init_io_hooks() {
    Hooks = Defaults;
}
