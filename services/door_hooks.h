#pragma once
// Hands caller I/O the session services it calls up a floor (io/hooks.h).
void install_door_hooks();
// Hands the waits of the support library the call's checks (support/timing.h), once the
// call is on the line: before that no carrier is there to watch.
void install_wait_checks();
