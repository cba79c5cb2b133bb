#pragma once
// Waiting for the caller's line to take output (room in the transmit ring, the caller's
// Ctrl-Q after a Ctrl-S, the UART's transmitter) without letting a caller who stops
// reading hold the node past the call: the time limit, the keyboard time-out and the
// carrier are checked while the wait lasts, and once the call is over a line that takes
// nothing more has its output dropped.
#include <cstdint>

// The keyboard time-out in seconds; 16 bits, as it was always kept: above 32767 it wraps
// negative, which means no limit.
std::int16_t keyboard_time_out_seconds();

class LineWait {
  public:
    LineWait();
    ~LineWait();
    LineWait(const LineWait&) = delete;
    LineWait& operator=(const LineWait&) = delete;

    // Gives up the time slice, then checks the call. progress: the line took output since
    // the last pass. False when the wait is to end with the output dropped.
    bool go_on(bool progress);

  private:
    bool outermost_;  // only the outermost wait runs the checks; the others are their output
    std::int32_t started_s_;
    std::int32_t progress_ms_;
    bool saw_call_over_;
};

// The checks of a line wait, for a wait elsewhere (a refused open's tries, WaitChecks in
// support/timing.h): the time limit, the carrier with the host's request to end the call,
// the keyboard time-out counted from started_s. Only when no other wait is checking, since
// a check's own output may wait again.
void check_call_while_waiting(std::int32_t started_s);

// The call is over and the line took nothing for a while: output has nowhere to go.
bool line_given_up();

void init_line_waits();
