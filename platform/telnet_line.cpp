// telnet:N: the socket speaks telnet. Binary, echo and suppress-go-ahead are offered; the
// option traffic and every other command stay here and never reach the UART as bytes.
// clang-format off
#include <stddef.h>  // libtelnet.h uses size_t without declaring it
#include <libtelnet.h>
// clang-format on

#include <string>

#include "platform/stream_line.h"

namespace pc {

namespace {

constexpr telnet_telopt_t Options[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

class TelnetLine final : public StreamLine {
  public:
    explicit TelnetLine(int fd)
        : StreamLine(fd, fd), telnet_(telnet_init(Options, on_event, 0, this)) {
        telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
        telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
        telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
        telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
        telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_SGA);
        flush();
    }
    ~TelnetLine() override { telnet_free(telnet_); }
    TelnetLine(const TelnetLine&) = delete;
    TelnetLine& operator=(const TelnetLine&) = delete;

    // A byte is taken once what went before it has left, so a 255 (sent doubled) or the
    // option answers never stand in the way of more than one byte.
    bool send(std::uint8_t byte) override {
        if (!flush()) return false;
        const char data = static_cast<char>(byte);
        telnet_send(telnet_, &data, 1);
        flush();
        return true;
    }

    void collect() override {
        flush();
        if (!input_.empty()) return;
        const std::string arrived = read_arrived();
        if (arrived.empty()) return;
        telnet_recv(telnet_, arrived.data(), arrived.size());
        flush();  // answers to the client's options go out at once
    }

    void give_back(std::optional<std::uint8_t> held) override {
        if (held) {
            const char data = static_cast<char>(*held);
            telnet_send(telnet_, &data, 1);
        }
        stream_.write_waiting(outgoing_, GiveBackMilliseconds);
        outgoing_.clear();
    }

  private:
    static void on_event(telnet_t*, telnet_event_t* event, void* self) {
        auto& line = *static_cast<TelnetLine*>(self);
        if (event->type == TELNET_EV_SEND) {
            line.outgoing_.append(event->data.buffer, event->data.size);
        } else if (event->type == TELNET_EV_DATA) {
            line.take_data(event->data.buffer, event->data.size);
        }
    }

    // Clients end a line with CR NUL or CR LF; the door wants the CR alone.
    void take_data(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            const auto byte = static_cast<std::uint8_t>(data[i]);
            const bool after_cr = after_cr_;
            after_cr_ = byte == '\r';
            if (after_cr && (byte == 0 || byte == '\n')) continue;
            input_.push_back(byte);
        }
    }

    bool flush() {
        const std::size_t put = stream_.write_some(
            reinterpret_cast<const std::uint8_t*>(outgoing_.data()), outgoing_.size());
        outgoing_.erase(0, put);
        return outgoing_.empty();
    }

    telnet_t* telnet_;
    std::string outgoing_;
    bool after_cr_ = false;
};

}  // namespace

std::unique_ptr<SerialLine> make_telnet_line(int fd) {
    return std::make_unique<TelnetLine>(fd);
}

}  // namespace pc
