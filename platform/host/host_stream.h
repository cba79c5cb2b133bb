#pragma once
// Byte traffic with host descriptors that are never waited on: a line backend reads what
// has arrived and queues what it sends, and the queue goes to the host in large writes.
// Inherited sockets and pipes are shared with the board, so their blocking mode is left
// alone: a socket is used with MSG_DONTWAIT, anything else only once poll says it is ready.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pc {

class HostStream {
  public:
    // Output queued beyond this waits: the line counts as busy until the host takes some.
    static constexpr std::size_t OutputRoom = 16384;
    // An interrupt window hands the queue to the host once this much waits in it.
    static constexpr std::size_t WorthWriting = 8192;

    HostStream(int in_fd, int out_fd);  // the descriptors stay the owner's
    ~HostStream();
    HostStream(const HostStream&) = delete;
    HostStream& operator=(const HostStream&) = delete;

    // What has arrived, read once from the host if it has reported input since everything
    // was last read; empty when nothing has. End of input is a hang-up.
    std::span<const std::uint8_t> read_arrived();

    // Whether size more bytes fit in the output queue.
    bool has_room(std::size_t size) const { return queued() + size <= OutputRoom; }
    // Adds bytes to the output queue (protocol answers may go past the room).
    void queue(const std::uint8_t* bytes, std::size_t size);
    void queue(std::uint8_t byte) {
        if (!hung_up_) out_.push_back(byte);
    }
    std::size_t queued() const { return out_.size() - out_head_; }
    // Hands the host what it takes now. A refusal wakes the next given-up slice when the
    // host can take more; after a hang-up the queue is dropped.
    void flush();
    // Flushes, waiting at most ms in all for a slow far end.
    void flush_waiting(int ms);

    bool hung_up() const { return hung_up_; }
    // A socket is shut down both ways, so the far end sees the call end.
    void hang_up();

  private:
    std::size_t write_plain(const std::uint8_t* bytes, std::size_t size);
    void watch_for_room();

    int in_fd_;
    int out_fd_;
    bool in_socket_ = false;
    bool socket_ = false;
    bool hung_up_ = false;
    bool input_reported_ = true;  // something may wait on the host: read before trusting none
    int output_watch_ = -1;       // a duplicate of out_fd_ watched for room to write
    std::array<std::uint8_t, 4096> arrived_{};
    std::vector<std::uint8_t> out_;
    std::size_t out_head_ = 0;  // out_ before this has gone to the host
};

}  // namespace pc
