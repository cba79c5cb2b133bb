// The I/O port space: reads and writes go to the device that decodes the address; an
// address no device decodes reads FFh, as the open bus does.
#include "platform/cpu.h"
#include "platform/pic.h"
#include "platform/uart.h"

namespace pc {

std::uint8_t inb(std::uint16_t port) {
    if (port == PicCommandPort || port == PicMaskPort) return pic_read(port);
    if (serial_port_decodes(port)) return serial_port_read(port);
    return 0xFF;
}

void outb(std::uint16_t port, std::uint8_t value) {
    if (port == PicCommandPort || port == PicMaskPort) {
        pic_write(port, value);
    } else if (serial_port_decodes(port)) {
        serial_port_write(port, value);
    }
}

}  // namespace pc
