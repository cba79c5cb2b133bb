#pragma once
// Byte traffic with host descriptors that are never waited on: a line backend reads what
// has arrived and queues what it sends, and the queue goes to the host in large writes.
// Inherited sockets and pipes are shared with the board, so their blocking mode is left
// alone: a socket is used with MSG_DONTWAIT, anything else only once poll says it is ready.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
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

    // What a piece of output of more than one byte is: the caller's data (a telnet 255
    // doubled), which a stop request drops, or the line's own protocol, which it keeps.
    enum class Piece : std::uint8_t { Data, Protocol };

    // Whether input may wait on the host unread: reported since everything was last read, or
    // there now.
    bool input_waiting();

    // Whether size more bytes fit in the output queue.
    bool has_room(std::size_t size) const { return queued() + size <= OutputRoom; }
    // Adds a piece to the output queue, whole (protocol answers may go past the room).
    void queue(const std::uint8_t* bytes, std::size_t size, Piece kind);
    // Adds one byte of the caller's data.
    void queue(std::uint8_t byte) {
        if (!hung_up_) out_.push_back(byte);
    }
    std::size_t queued() const { return out_.size() - out_head_; }
    // The bytes the host has taken so far.
    std::uint64_t handed() const { return out_base_ + out_head_; }
    // How long the host has refused the output that waits: since the first refusal after
    // its last take; 0 when it takes what waits.
    std::int64_t waited_ms() const;
    // Hands the host what it takes now. A refusal wakes the next given-up slice when the
    // host can take more; after a hang-up the queue is dropped. Nothing while held.
    void flush();
    // Flushes, waiting at most ms in all for a slow far end.
    void flush_waiting(int ms);

    // The program's stop request: the data the host has not taken is dropped, as part of
    // the program's transmit ring. What the far end must get whole stays: the rest of a
    // piece the host has taken the start of, up to three bytes 80h-BFh that may end a
    // UTF-8 character it has the start of, and protocol pieces.
    void drop_queued();
    // The caller's flow stop: while held, nothing is handed to the host.
    void hold(bool held) { held_ = held; }

    bool hung_up() const { return hung_up_; }
    // A socket is shut down both ways, so the far end sees the call end.
    void hang_up();

  private:
    // Where a piece of more than one byte, or of protocol, lies in the stream of output.
    struct Span {
        std::uint64_t start;
        std::uint64_t end;
        Piece kind;
    };

    std::size_t write_plain(const std::uint8_t* bytes, std::size_t size);
    void watch_for_room();
    std::size_t index_of(std::uint64_t position) const {
        return static_cast<std::size_t>(position - out_base_);
    }
    void forget_queue();

    int in_fd_;
    int out_fd_;
    bool in_socket_ = false;
    bool socket_ = false;
    bool hung_up_ = false;
    bool held_ = false;
    bool input_reported_ = true;  // something may wait on the host: read before trusting none
    int output_watch_ = -1;       // a duplicate of out_fd_ watched for room to write
    std::array<std::uint8_t, 4096> arrived_{};
    std::vector<std::uint8_t> out_;
    std::size_t out_head_ = 0;    // out_ before this has gone to the host
    std::uint64_t out_base_ = 0;  // the stream position of out_[0]
    std::deque<Span> pieces_;     // in out_ from the host's position on, oldest first
    std::optional<std::chrono::steady_clock::time_point> refused_since_;
};

}  // namespace pc
