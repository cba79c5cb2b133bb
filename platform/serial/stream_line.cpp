// fd:N and stdio: raw bytes both ways.
#include "platform/serial/stream_line.h"

#include "platform/console/keyboard.h"

namespace pc {

namespace {
constexpr std::size_t MostPerByte = 2;  // a telnet 255 goes out doubled
}  // namespace

bool StreamLine::send(std::uint8_t byte) {
    if (!stream_.has_room(MostPerByte)) {
        hand_over();
        if (!stream_.has_room(MostPerByte)) return false;
    }
    queue_byte(byte);
    return true;
}

// Not past input the program has yet to see: a stop key that came while this output
// gathered, from the caller (the next interrupt window collects it) or at the console,
// takes effect first, so the output it stops never reaches the host.
void StreamLine::hand_over() {
    if (input_at_ >= input_.size() && stream_.input_waiting()) return;
    if (stop_key_waiting()) return;
    stream_.flush();
}

void StreamLine::queue_byte(std::uint8_t byte) {
    stream_.queue(byte);
}

void StreamLine::flush(bool worth_it_only) {
    if (!worth_it_only || stream_.queued() >= HostStream::WorthWriting) hand_over();
}

void StreamLine::collect() {
    if (input_at_ < input_.size()) return;  // the rest waits on the host until these are taken
    input_.clear();
    input_at_ = 0;
    const auto arrived = stream_.read_arrived();
    if (!arrived.empty()) take_arrived(arrived);
}

void StreamLine::take_arrived(std::span<const std::uint8_t> arrived) {
    input_.insert(input_.end(), arrived.begin(), arrived.end());
}

std::optional<LineByte> StreamLine::receive() {
    if (input_at_ >= input_.size()) return std::nullopt;
    return LineByte{input_[input_at_++], 0};
}

void StreamLine::set_dtr(bool up) {
    if (up) return;
    stream_.flush();  // what the host takes now still reaches the caller
    stream_.hang_up();
}

void StreamLine::give_back(std::optional<std::uint8_t> held) {
    stream_.hold(false);  // the program has ended: nothing holds its last output back
    if (held) queue_byte(*held);
    stream_.flush_waiting(GiveBackMilliseconds);
}

std::unique_ptr<SerialLine> make_stream_line(int in_fd, int out_fd) {
    return std::make_unique<StreamLine>(in_fd, out_fd);
}

}  // namespace pc
