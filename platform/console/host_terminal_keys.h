#pragma once
// What the sysop types at the host terminal, into the PC keyboard buffer.
namespace pc {

// For a program that runs on without waiting (long output asking "is a key waiting?"):
// now and then (every few ms) takes in what the terminal has sent, and draws what changed
// when the last render is ~20 ms old. Without a terminal it returns at once, no system call.
void host_terminal_glance();
// Waits up to timeout_ms (-1: until something arrives) for the terminal: typed keys go
// into the keyboard buffer, a resize redraws the whole screen. Returns once anything
// was handled or the time is up. A wait (timeout other than 0) renders first. Without a
// terminal it only waits, using no CPU; a timeout of 0 then costs nothing.
void host_terminal_wait(int timeout_ms);

}  // namespace pc
