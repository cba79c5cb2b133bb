// The I/O port space: reads and writes go to the device that decodes the address; an
// address no device decodes reads FFh, as the open bus does.
#include "platform/machine/io_ports.h"

#include "platform/machine/pic.h"
#include "platform/serial/serial_ports.h"

namespace pc {

namespace {
PortProbe probe = nullptr;
}  // namespace

std::uint8_t inb(std::uint16_t port) {
    const std::uint8_t value = (port & ~1u) == PicCommandPort
                                   ? pic_read(port)
                                   : serial_port_read(port);  // FFh where no UART decodes it
    if (probe != nullptr) [[unlikely]]
        probe(false, port, value);
    return value;
}

void outb(std::uint16_t port, std::uint8_t value) {
    if ((port & ~1u) == PicCommandPort) {  // 20h and 21h
        pic_write(port, value);
    } else {
        serial_port_write(port, value);  // lost where no UART decodes the address
    }
    if (probe != nullptr) [[unlikely]]
        probe(true, port, value);
}

void probe_ports(PortProbe new_probe) {
    probe = new_probe;
}

}  // namespace pc
