#pragma once
// Byte traffic with host descriptors that are never waited on: a line backend reads what
// has arrived and writes what the host takes now. Inherited sockets and pipes are shared
// with the board, so their blocking mode is left alone and readiness is asked with poll.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pc {

class HostStream {
  public:
    HostStream(int in_fd, int out_fd);  // the descriptors stay the owner's
    ~HostStream();
    HostStream(const HostStream&) = delete;
    HostStream& operator=(const HostStream&) = delete;

    // Up to size bytes that have arrived, 0 when none has. End of input is a hang-up.
    std::size_t read_some(std::uint8_t* into, std::size_t size);
    // How many bytes the host took now. A refused write wakes the next given-up slice when
    // the host can take more; after a hang-up every byte is taken, and lost.
    std::size_t write_some(const std::uint8_t* bytes, std::size_t size);
    // Writes bytes, waiting at most ms in all for a slow far end.
    void write_waiting(std::string_view bytes, int ms);

    bool hung_up() const { return hung_up_; }
    // A socket is shut down both ways, so the far end sees the call end.
    void hang_up();

  private:
    std::size_t write_plain(const std::uint8_t* bytes, std::size_t size);

    int in_fd_;
    int out_fd_;
    bool in_socket_ = false;
    bool socket_ = false;
    bool pipe_ = false;
    bool hung_up_ = false;
    int output_watch_ = -1;  // a duplicate of out_fd_ watched for room to write
};

}  // namespace pc
