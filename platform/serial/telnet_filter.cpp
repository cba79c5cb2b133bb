#include "platform/serial/telnet_filter.h"

#include <cstdint>

namespace pc {

namespace {

constexpr std::uint8_t Iac = 255;
constexpr std::uint8_t Sb = 250;
constexpr std::uint8_t Se = 240;
constexpr std::uint8_t Will = 251;
constexpr std::uint8_t Dont = 254;
constexpr char IacByte = static_cast<char>(Iac);

}  // namespace

TelnetSubnegotiationFilter::Run TelnetSubnegotiationFilter::next_run(Cursor& c) {
    while (c.at < c.size) {
        const auto byte = static_cast<std::uint8_t>(c.data[c.at]);
        switch (state_) {
            case State::Data:
                if (byte == Iac) {
                    state_ = State::Command;
                    held_ = false;
                    c.iac_at = c.at;
                }
                break;
            case State::Command:
                if (byte == Sb) {
                    state_ = State::SubOption;
                    ++c.at;
                    if (held_ || c.iac_at == c.start) continue;
                    return {c.data + c.start, c.iac_at - c.start};
                }
                if (held_) {  // this byte is looked at again, with the IAC before it
                    held_ = false;
                    return {&IacByte, 1};
                }
                // The byte after a verb is its option, whatever it is (255 and 250 too).
                state_ = byte >= Will && byte <= Dont ? State::Option : State::Data;
                break;
            case State::Option:
                state_ = State::Data;
                break;
            case State::SubOption:  // the option's code, even 255
                state_ = State::Sub;
                break;
            case State::Sub:
                if (byte == Iac) state_ = State::SubCommand;
                break;
            case State::SubCommand:
                if (byte == Iac) {
                    state_ = State::Sub;  // a doubled 255 inside: the option's data
                } else if (byte == Se) {
                    state_ = State::Data;
                    c.start = c.at + 1;
                } else {
                    // Any other command ends a malformed sub-negotiation, as the telnet
                    // parser ends it; the command itself is looked at as usual.
                    state_ = State::Command;
                    held_ = true;
                    c.start = c.at;
                    continue;
                }
                break;
        }
        ++c.at;
    }
    Run last;
    if (c.start < c.size) {
        if (state_ == State::Data || state_ == State::Option) {
            last = {c.data + c.start, c.size - c.start};
        } else if (state_ == State::Command && !held_) {
            last = {c.data + c.start, c.iac_at - c.start};
            held_ = true;  // until the next read shows whether it begins SB
        }
    }
    c.start = c.size;
    return last;
}

}  // namespace pc
