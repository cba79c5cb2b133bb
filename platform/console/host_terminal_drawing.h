#pragma once
// The PC screen drawn on the host terminal: what changed since the last drawing, at the
// moments the program waits.
namespace pc {

// Draws the cells and the cursor that changed since the last render; costs nothing when
// the screen has not changed. Called before the program waits, so that the sysop sees
// everything it wrote.
void host_terminal_render();
// A rest follows (pc::rest: a given-up slice, a delay, the tick count polled), which input
// may end early: what arrives is looked at at once afterwards. Returns when the screen is
// next due to be drawn, in ms: 0 now, more when the last drawing is under ~20 ms old (a
// rest that lasts that long draws it then), -1 when the terminal shows everything or there
// is none.
int host_terminal_before_slice();
void host_terminal_beep();

}  // namespace pc
