#pragma once
// Hands caller I/O the session services it calls up a floor (io/hooks.h).
void install_door_hooks();
