#pragma once
// A caller's line over host descriptors (fd:N, stdio, and the base of telnet: and tty:):
// raw bytes, carrier until the far end closes, CTS always up, and dropping DTR hangs a
// socket up.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/host/host_stream.h"
#include "platform/serial/serial_lines.h"

namespace pc {

class StreamLine : public SerialLine {
  public:
    StreamLine(int in_fd, int out_fd) : stream_(in_fd, out_fd) {}

    bool send(std::uint8_t byte) override;
    void flush(bool worth_it_only) override;
    void collect() override;
    std::optional<LineByte> receive() override;
    bool backed_up() const override { return input_.size() - input_at_ > 1; }
    bool carrier() override { return !stream_.hung_up(); }
    bool cts() override { return true; }
    void set_dtr(bool up) override;
    void set_rts(bool) override {}
    void give_back(std::optional<std::uint8_t> held) override;

  protected:
    // How long a slow caller may take the last output at program end.
    static constexpr int GiveBackMilliseconds = 5000;
    // The host's bytes as the line delivers them (telnet takes its commands out).
    virtual void take_arrived(std::span<const std::uint8_t> arrived);
    // Puts one byte of the caller's data on the output queue.
    virtual void queue_byte(std::uint8_t byte);

    HostStream stream_;
    // Collected and not yet received: the next read from the host waits until it is empty.
    std::vector<std::uint8_t> input_;
    std::size_t input_at_ = 0;
};

std::unique_ptr<SerialLine> make_stream_line(int in_fd, int out_fd);
// A socket speaking telnet; the options are offered at once.
std::unique_ptr<SerialLine> make_telnet_line(int fd);
// A host serial device, or nothing with the reason in why (not a terminal, cannot open) and
// the host's errno of a failed open in error (0 for a device that is not a terminal).
std::unique_ptr<SerialLine> make_tty_line(const std::string& path, std::string& why, int& error);

bool is_listening_socket(int fd);
// A listening socket (a service manager's, handed to one program per call): no carrier until
// the first caller connects; the listening socket is then closed and the call runs on the
// connection, raw or speaking telnet, as fd:N or telnet:N would run it.
std::unique_ptr<SerialLine> make_listening_line(int fd, bool telnet);

}  // namespace pc
