#pragma once
// How the host ends a program: SIGHUP when the line or the console hangs up, SIGTERM when
// it stops the program, SIGINT and SIGQUIT. Each ends the program at once, with what
// on_sudden_end names undone first, unless the program catches the host's stop requests.
#include <cstdint>

namespace pc {

enum class HostStop : std::uint8_t { None, HangUp, Terminate };

// For a program that ends its work in order when the host asks: from now on the first
// SIGHUP or SIGTERM is a request, kept until the program takes it, and it ends a waiting
// time slice at once. A second one, or no end within grace_seconds of the first, ends the
// program at once.
void catch_host_stops(unsigned grace_seconds);

// No request, none taken and no deadline running: the state a program starts in.
void init_host_stops();

// The request not yet taken; taking it (each request is taken once).
HostStop host_stop_pending();
HostStop take_host_stop();
// Whether the host has asked the program to end at all, taken or not.
bool host_stop_requested();

// The sysop's terminal is gone: a hang-up, as a SIGHUP would say (and the SIGHUP that the
// host sends for the same loss does not count as a second one).
void host_hang_up();

// What an ending signal undoes before the program goes (the terminal's normal mode). It
// runs inside a signal handler, so it may use only async-signal-safe calls.
void on_sudden_end(void (*restore)());
// Routes SIGINT, SIGTERM, SIGHUP and SIGQUIT through the PC's handler.
void install_ending_signals();

}  // namespace pc
