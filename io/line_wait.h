#pragma once
// Waiting for the caller's line to take output (room in the transmit ring, the caller's
// Ctrl-Q after a Ctrl-S, the UART's transmitter) without letting a caller who stops
// reading hold the node past the call: each pass is reported (Hooks.on_wait), so the call
// is watched while the wait lasts, and once the call is over a line that takes nothing
// more has its output dropped.
#include <cstdint>

#include "io/hooks.h"

class LineWait {
  public:
    LineWait();

    // Gives up the time slice, then reports the pass, its time-out counted from when the
    // line's output stopped moving. False when the wait is to end with the output dropped.
    bool go_on();

  private:
    Wait wait_;
    bool saw_call_over_;
};

// The call is over and the line took nothing for a while: output has nowhere to go.
bool line_given_up();

void init_line_waits();
