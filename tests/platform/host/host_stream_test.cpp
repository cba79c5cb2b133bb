// The output queue under the program's stop keys: a stop request drops what the host has
// not taken, save what the far end must get whole, and a flow stop hands the host nothing.
#include "platform/host/host_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using Piece = pc::HostStream::Piece;

// The host end is a pipe of one page: empty, it takes exactly PageSize bytes at a time.
constexpr std::size_t PageSize = 4096;

class HostStreamQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(pipe(in_), 0);
        ASSERT_EQ(pipe(out_), 0);
        ASSERT_EQ(fcntl(out_[1], F_SETPIPE_SZ, static_cast<int>(PageSize)),
                  static_cast<int>(PageSize));
        ASSERT_EQ(fcntl(out_[0], F_SETFL, O_NONBLOCK), 0);
        stream_.emplace(in_[0], out_[1]);
    }
    void TearDown() override {
        stream_.reset();
        for (int fd : {in_[0], in_[1], out_[0], out_[1]}) close(fd);
    }

    void queue_bytes(std::string_view bytes) {
        for (char c : bytes) stream_->queue(static_cast<std::uint8_t>(c));
    }
    void queue_piece(std::string_view bytes, Piece kind) {
        stream_->queue(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), kind);
    }
    // Everything the host has been handed and not yet read.
    std::string host_reads() const {
        std::string got;
        char chunk[PageSize];
        ssize_t n;
        while ((n = read(out_[0], chunk, sizeof chunk)) > 0)
            got.append(chunk, static_cast<std::size_t>(n));
        return got;
    }

    int in_[2] = {-1, -1};
    int out_[2] = {-1, -1};
    std::optional<pc::HostStream> stream_;
};

TEST_F(HostStreamQueue, AStopRequestDropsWhatTheHostHasNotTakenSaveWhatMustGoWhole) {
    // Queued: filler up to the page's last byte, then what straddles the page's end, then
    // more of the caller's data with the line's own protocol among it.
    struct Case {
        const char* what;
        std::string straddling;  // its first byte is the last the host takes
        std::string kept;        // what goes to the host after the stop request
    };
    const Case cases[] = {
        {"plain data", "ab", ""},
        {"a telnet 255 doubled", "\xff\xff", "\xff"},
        {"a UTF-8 character", "\xe2\x94\x80z", "\x94\x80"},
        {"a longest UTF-8 character", "\xf0\x9f\x98\x80\x80", "\x9f\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        queue_bytes(std::string(PageSize - 1, '.'));
        if (c.straddling[0] == '\xff') {
            queue_piece(c.straddling, Piece::Data);
        } else {
            queue_bytes(c.straddling);
        }
        queue_bytes("data");
        queue_piece("\xff\xfb\x01", Piece::Protocol);
        queue_bytes("more data");
        stream_->flush();
        EXPECT_EQ(host_reads(), std::string(PageSize - 1, '.') + c.straddling[0]);
        stream_->drop_queued();
        stream_->drop_queued();  // a second request keeps the same
        stream_->flush();
        EXPECT_EQ(host_reads(), c.kept + "\xff\xfb\x01");
        queue_bytes("after");
        stream_->flush();
        EXPECT_EQ(host_reads(), "after") << "the queue goes on as before";
    }
}

TEST_F(HostStreamQueue, HeldOutputGoesToTheHostOnlyOnceReleased) {
    queue_bytes("held back");
    stream_->hold(true);
    stream_->flush();
    EXPECT_EQ(host_reads(), "");
    stream_->hold(false);
    stream_->flush();
    EXPECT_EQ(host_reads(), "held back");
}

}  // namespace
