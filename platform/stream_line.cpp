// fd:N and stdio: raw bytes both ways.
#include "platform/stream_line.h"

#include <string>

namespace pc {

bool StreamLine::send(std::uint8_t byte) {
    // Nothing is kept here: a byte the host does not take yet is refused, and the caller must
    // offer it again.
    return stream_.write_some(&byte, 1) == 1;
}

std::string StreamLine::read_arrived() {
    std::string arrived(4096, '\0');
    // Cut to the count read, so the unused part of the 4096 zero bytes is never taken for input.
    arrived.resize(
        stream_.read_some(reinterpret_cast<std::uint8_t*>(arrived.data()), arrived.size()));
    return arrived;
}

void StreamLine::collect() {
    if (!input_.empty()) return;  // the rest waits on the host until these are taken
    for (char c : read_arrived()) input_.push_back(static_cast<std::uint8_t>(c));
}

std::optional<LineByte> StreamLine::receive() {
    if (input_.empty()) return std::nullopt;
    const LineByte next{input_.front(), 0};
    input_.pop_front();
    return next;
}

void StreamLine::set_dtr(bool up) {
    // Raising DTR does nothing: it does not bring a closed connection back.
    if (!up) stream_.hang_up();
}

void StreamLine::give_back(std::optional<std::uint8_t> held) {
    // send holds no bytes back, so the UART's held byte is all that is left to write.
    if (held) stream_.write_waiting(std::string(1, static_cast<char>(*held)), GiveBackMilliseconds);
}

std::unique_ptr<SerialLine> make_stream_line(int in_fd, int out_fd) {
    return std::make_unique<StreamLine>(in_fd, out_fd);
}

}  // namespace pc
