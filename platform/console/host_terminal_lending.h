#pragma once
// The host terminal lent to another program run on it, and given back at every way out.
namespace pc {

// For another program run on the terminal: suspend gives it back in its normal mode with
// the screen's text left on it, resume takes it over again and redraws the whole screen.
// Both do nothing when the terminal is not ours; its file descriptor is -1 then.
void suspend_host_terminal();
void resume_host_terminal();
int host_terminal_fd();

}  // namespace pc
