#pragma once
// A caller's line over host descriptors (fd:N, stdio, and the base of telnet: and tty:):
// raw bytes, carrier until the far end closes, CTS always up, and dropping DTR hangs a
// socket up.
#include <memory>
#include <span>
#include <vector>

#include "platform/host/host_stream.h"
#include "platform/serial/serial_lines.h"

namespace pc {

class StreamLine : public SerialLine {
  public:
    StreamLine(int in_fd, int out_fd) : stream_(in_fd, out_fd) {}

    bool send(std::uint8_t byte) override;
    void flush(bool worth_it_only) override;
    void drop_output() override { stream_.drop_queued(); }
    void hold_output(bool held) override { stream_.hold(held); }
    LineProgress progress() const override { return {stream_.handed(), stream_.waited_ms()}; }
    void collect() override;
    std::optional<LineByte> receive() override;
    bool backed_up() const override { return input_.size() - input_at_ > 1; }
    bool carrier() override { return !stream_.hung_up(); }
    bool cts() override { return true; }
    void set_dtr(bool up) override;
    void set_rts(bool) override {}
    void give_back(std::optional<std::uint8_t> held) override;
    bool moves_with_host() const override { return true; }

  protected:
    // How long a slow caller may take the last output at program end.
    static constexpr int GiveBackMilliseconds = 5000;
    // The host's bytes as the line delivers them (telnet takes its commands out).
    virtual void take_arrived(std::span<const std::uint8_t> arrived);
    // Puts one byte of the caller's data on the output queue.
    virtual void queue_byte(std::uint8_t byte);
    // Hands the host what waits to go out.
    void hand_over();

    HostStream stream_;
    // Collected and not yet received: the next read from the host waits until it is empty.
    std::vector<std::uint8_t> input_;
    std::size_t input_at_ = 0;
};

std::unique_ptr<SerialLine> make_stream_line(int in_fd, int out_fd);

}  // namespace pc
