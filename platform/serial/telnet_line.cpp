// telnet:N: the socket speaks telnet. Binary, echo and suppress-go-ahead are offered; the
// option traffic and every other command stay here and never reach the UART as bytes.
// clang-format off
#include <stddef.h>  // libtelnet.h uses size_t without declaring it
#include <libtelnet.h>
// clang-format on

#include "platform/serial/telnet_line.h"

#include <span>

#include "platform/serial/stream_line.h"
#include "platform/serial/telnet_filter.h"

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
        stream_.flush();
    }
    ~TelnetLine() override { telnet_free(telnet_); }
    TelnetLine(const TelnetLine&) = delete;
    TelnetLine& operator=(const TelnetLine&) = delete;

  protected:
    // A 255 goes on the queue doubled.
    void queue_byte(std::uint8_t byte) override {
        if (byte != TELNET_IAC) {
            stream_.queue(byte);  // only IAC needs libtelnet: it goes out doubled
            return;
        }
        const char data = static_cast<char>(byte);
        sending_data_ = true;
        telnet_send(telnet_, &data, 1);
        sending_data_ = false;
    }

    void take_arrived(std::span<const std::uint8_t> arrived) override {
        const bool nothing_waits = stream_.queued() == 0;
        // A sub-negotiation never reaches libtelnet: none was offered, and one for
        // compression would switch on inflating what follows.
        subnegotiations_.filter(
            reinterpret_cast<const char*>(arrived.data()), arrived.size(),
            [this](const char* run, std::size_t size) { telnet_recv(telnet_, run, size); });
        // Answers to the client's options go out at once, unless output waits before them:
        // what came may be a stop key, which the program sees before that output goes.
        if (nothing_waits) stream_.flush();
    }

  private:
    static void on_event(telnet_t*, telnet_event_t* event, void* self) {
        auto& line = *static_cast<TelnetLine*>(self);
        if (event->type == TELNET_EV_SEND) {
            line.stream_.queue(
                reinterpret_cast<const std::uint8_t*>(event->data.buffer), event->data.size,
                line.sending_data_ ? HostStream::Piece::Data : HostStream::Piece::Protocol);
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

    telnet_t* telnet_;
    TelnetSubnegotiationFilter subnegotiations_;
    bool after_cr_ = false;
    bool sending_data_ = false;  // what libtelnet queues now is the caller's data
};

}  // namespace

std::unique_ptr<SerialLine> make_telnet_line(int fd) {
    return std::make_unique<TelnetLine>(fd);
}

}  // namespace pc
