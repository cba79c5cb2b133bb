#pragma once
// The end of a call that the caller did not ask for: carrier lost or no key typed for too
// long; and the hang-up at the exit. A session with no modem behind it has no carrier to
// lose and no modem to hang up.

// A carrier drop of two seconds or more ends the call; so does the host's hang-up or stop
// request (pc::take_host_stop), looked at first and whatever the session. Reached through
// check_carrier (services/call_watch.h), whose guard keeps the output this causes from
// running it again.
void end_call_if_line_lost();
// Before the first carrier check. A line that could not be wired is entered in $door.err.
// A line that waits for its call (a listening socket) is waited on, using no CPU, until a
// caller connects, the call's time is used up or the host ends the call.
void await_caller();
// The line has never had a caller on it: it could not be wired, or no call came. There is
// nobody to register; the call is logged off as a lost carrier would be.
bool caller_never_on_line();
// A wait's inactivity limit was reached (services/call_watch.h).
void keyboard_time_expired();
// Lets queued output leave, waits for the modem and drops DTR.
void hang_up();
// One response line of the modem (two or more printable characters) into InputLine, or
// InputLine empty after a quiet clock second.
void read_modem_line();
// Leaves the modem off-hook after the call, when there is a modem: the off-hook command
// until the modem answers OK, six tries at most.
void modem_off_hook();
