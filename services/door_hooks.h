#pragma once
// Answers the events of caller I/O (io/hooks.h) with the session services.
void install_door_hooks();
// Answers the waits of the support library (OnWait, support/timing.h) with the watch over the
// call, once the call is on the line: before that no carrier is there to watch.
void install_wait_checks();
