// Interrupt windows: the multitasker's wake sources and the UARTs are polled, and the PIC
// delivers what is due.
#include "platform/machine/interrupt_window.h"

#include "platform/machine/multitasker.h"
#include "platform/machine/pic.h"
#include "platform/serial/serial_ports.h"

namespace pc {

namespace {

bool window_open = false;

class WindowGuard {
  public:
    WindowGuard() { window_open = true; }
    ~WindowGuard() { window_open = false; }
    WindowGuard(const WindowGuard&) = delete;
    WindowGuard& operator=(const WindowGuard&) = delete;
};

[[gnu::noinline]] void open_window() {
    const WindowGuard guard;
    // The host is asked once per window, so a flooding line cannot hold the program here.
    check_wake_sources();
    poll_serial_ports(true);
    while (pic_deliver()) poll_serial_ports(false);
    flush_serial_ports(true);
}

}  // namespace

void interrupt_window() {
    // A window reached from inside another (a status read in a handler) only updates the
    // UARTs: the handler is still running, so nothing can be delivered.
    if (window_open) {
        if (serial_input_may_wait()) poll_serial_ports(false);
        return;
    }
    open_window();
}

}  // namespace pc
