// The bare loop the idle doors are measured beside: it only waits 55 ms at a time, as a
// program woken at every tick of the PC would.
#include <poll.h>

int main() {
    for (;;) poll(nullptr, 0, 55);
}
