#pragma once
// The far side of a UART: the caller's line. One backend per wiring of PC_COM1 .. PC_COM3:
//   tty:PATH   a host serial device (a modem), raw, the host's speed and format kept
//   fd:N       an inherited connected socket or pipe, raw bytes
//   telnet:N   as fd:N, speaking telnet
//   stdio      the caller on standard input and output
//   unset      nothing plugged in: no carrier
// Lines never block: the UART offers bytes and asks for them at interrupt windows. What a
// line is given waits on the host side until the program waits or enough has gathered.
#include <cstdint>
#include <memory>
#include <optional>

namespace pc {

// A received byte and the line-status error bits (overrun, parity, framing, break) it
// arrived with.
struct LineByte {
    std::uint8_t byte = 0;
    std::uint8_t errors = 0;
};

class SerialLine {
  public:
    virtual ~SerialLine() = default;
    // Offers one byte; false while the line cannot take it yet (the caller reads slowly).
    virtual bool send(std::uint8_t byte) = 0;
    // Hands the host what waits to go out. With worth_it_only, only once enough waits to
    // make a large write (an interrupt window during long output).
    virtual void flush(bool worth_it_only) { (void)worth_it_only; }
    // Takes in what the host has delivered, without waiting; once per interrupt window.
    virtual void collect() {}
    // The next byte collected.
    virtual std::optional<LineByte> receive() = 0;
    // More than one byte collected waits: the host delivered them in one piece (a paste),
    // and the UART takes them no faster than its bit rate. A serial port, paced by its own
    // speed, never says so.
    virtual bool backed_up() const { return false; }
    virtual bool carrier() = 0;
    virtual bool cts() = 0;
    virtual void set_dtr(bool up) = 0;
    virtual void set_rts(bool up) = 0;
    // Program end: sends held (the byte the UART still holds) and what the line holds,
    // waiting a little for a slow caller. The host device is given back by the destructor.
    virtual void give_back(std::optional<std::uint8_t> held) { (void)held; }
};

// Nothing plugged in: no carrier; bytes sent go nowhere, so output never holds the program.
std::unique_ptr<SerialLine> make_unplugged_line();

// The line PC_COMn (n = 1 to 3) wires. A value of an unknown form, a path that is not a
// terminal or an fd that is not open gets one line on the console naming the variable and
// the value, and nothing plugged in.
std::unique_ptr<SerialLine> wire_serial_line(int com);

}  // namespace pc
