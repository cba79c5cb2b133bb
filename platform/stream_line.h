#pragma once
// A caller's line over host descriptors (fd:N, stdio, and the base of telnet: and tty:):
// raw bytes, carrier until the far end closes, CTS always up, and dropping DTR hangs a
// socket up.
#include <deque>
#include <memory>

#include "platform/host_stream.h"
#include "platform/serial_lines.h"

namespace pc {

class StreamLine : public SerialLine {
  public:
    StreamLine(int in_fd, int out_fd) : stream_(in_fd, out_fd) {}

    bool send(std::uint8_t byte) override;
    void collect() override;
    std::optional<LineByte> receive() override;
    bool carrier() override { return !stream_.hung_up(); }
    bool cts() override { return true; }
    void set_dtr(bool up) override;
    void set_rts(bool) override {}
    void give_back(std::optional<std::uint8_t> held) override;

  protected:
    // How long a slow caller may take the last output at program end.
    static constexpr int GiveBackMilliseconds = 5000;
    // Reads once what has arrived; empty when nothing has.
    std::string read_arrived();

    HostStream stream_;
    std::deque<std::uint8_t> input_;
};

std::unique_ptr<SerialLine> make_stream_line(int in_fd, int out_fd);
// A socket speaking telnet; the options are offered at once.
std::unique_ptr<SerialLine> make_telnet_line(int fd);
// A host serial device, or nothing with the reason in why (not a terminal, cannot open).
std::unique_ptr<SerialLine> make_tty_line(const std::string& path, std::string& why);

}  // namespace pc
