#pragma once
// The far side of a UART: the caller's line. One backend per wiring of PC_COM1 .. PC_COM3:
//   tty:PATH   a host serial device (a modem), raw, the host's speed and format kept
//   fd:N       an inherited connected socket or pipe, raw bytes; on a listening socket
//              the first caller who connects
//   telnet:N   as fd:N, speaking telnet
//   stdio      the caller on standard input and output
//   unset      nothing plugged in: no carrier
// Lines never block: the UART offers bytes and asks for them at interrupt windows. What a
// line is given waits on the host side until the program waits or enough has gathered.
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pc {

// A received byte and the line-status error bits (overrun, parity, framing, break) it
// arrived with.
struct LineByte {
    std::uint8_t byte = 0;
    std::uint8_t errors = 0;
};

// What is on the far side, beyond the carrier: lets a program tell a caller who has not
// come yet, or never can, from one who hung up.
enum class LineState : std::uint8_t {
    Plugged,       // as wired (the caller may have hung up since)
    Unplugged,     // PC_COMn unset: nothing plugged in
    Miswired,      // PC_COMn names nothing usable: nothing plugged in, and a note said so
    AwaitingCall,  // a listening socket that no caller has connected to yet
};
// How the line's output moves: the bytes handed on to the far end so far, and how long
// output has waited on the host side with the far end taking none (0 when none waits).
struct LineProgress {
    std::uint64_t handed = 0;
    std::int64_t waited_ms = 0;
};
struct LineStatus {
    LineState state = LineState::Plugged;
    std::string note;  // Miswired: the note, without its line end
    // ",utf8": every byte from 80h up that arrives is a character decoded from the caller's
    // UTF-8, never a byte of the line as it stood.
    bool utf8 = false;
};

class SerialLine {
  public:
    virtual ~SerialLine() = default;
    // Offers one byte; false while the line cannot take it yet (the caller reads slowly).
    virtual bool send(std::uint8_t byte) = 0;
    // Hands the host what waits to go out. With worth_it_only, only once enough waits to
    // make a large write (an interrupt window during long output).
    virtual void flush(bool worth_it_only) { (void)worth_it_only; }
    // The program's stop request (Ctrl-K): what waits here and has not been handed to the
    // host counts as part of its transmit ring, and goes with it.
    virtual void drop_output() {}
    // The caller's flow stop (Ctrl-S): while held, nothing more is handed to the host.
    virtual void hold_output(bool held) { (void)held; }
    // Nothing plugged in counts none: it never holds output back.
    virtual LineProgress progress() const { return {}; }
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
    virtual LineStatus status() const { return {}; }
    // Whether nothing on the far side changes unless the host reports it (a descriptor the
    // multitasker watches): such a line need not be asked again until the host has been.
    virtual bool moves_with_host() const { return false; }
};

// Nothing plugged in: no carrier; bytes sent go nowhere, so output never holds the program.
std::unique_ptr<SerialLine> make_unplugged_line();

// The line PC_COMn (n = 1 to 3) wires. A value of an unknown form, a path that is not a
// terminal or an fd that is not open gets one line on the console naming the variable and
// the value (also to the host's log, host_log.h), and nothing plugged in.
std::unique_ptr<SerialLine> wire_serial_line(int com);

// Whether a host file (by its status) is the far side of what PC_COM1 .. PC_COM3 wire: a
// descriptor of a caller's line, or the device a tty: line names.
bool is_caller_line(const struct stat& file);

}  // namespace pc
