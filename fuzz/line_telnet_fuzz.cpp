// The caller's line on a telnet socket (telnet:N): whatever the client sends, however the
// host splits it, what the line hands the UART is the client's data with the telnet framing
// undone (IAC IAC is one 255; commands, option verbs and sub-negotiations dropped; CR NUL
// and CR LF taken as CR). The door itself only ever negotiates options, and answers each
// request at most once.
//
// Input: one byte that chooses the split (see Pieces), then the client's bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/caller_end.h"
#include "platform/serial/telnet_line.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

constexpr std::uint8_t Iac = 255, Dont = 254, Will = 251, Sb = 250, Se = 240;
constexpr std::size_t DoorOffers = 5;          // WILL and DO BINARY, WILL ECHO, WILL and DO SGA
constexpr std::size_t MostClientBytes = 4096;  // what the line reads from the host at once

struct Deframed {
    std::string data;
    std::size_t requests = 0;  // option verbs the client sent
};

// The client's data as telnet defines it. A command other than SE inside a sub-negotiation
// ends it and is taken as a command.
Deframed deframe(std::string_view client) {
    enum class State { Data, Command, Option, SubOption, Sub, SubCommand } state = State::Data;
    Deframed out;
    auto command = [&](std::uint8_t byte) {
        if (byte == Iac) {
            out.data += static_cast<char>(byte);
            state = State::Data;
        } else if (byte == Sb) {
            state = State::SubOption;
        } else if (byte >= Will && byte <= Dont) {
            ++out.requests;
            state = State::Option;
        } else {
            state = State::Data;
        }
    };
    for (char c : client) {
        const auto byte = static_cast<std::uint8_t>(c);
        switch (state) {
            case State::Data:
                if (byte == Iac) {
                    state = State::Command;
                } else {
                    out.data += c;
                }
                break;
            case State::Command:
                command(byte);
                break;
            case State::Option:
                state = State::Data;
                break;
            case State::SubOption:
                state = State::Sub;
                break;
            case State::Sub:
                if (byte == Iac) state = State::SubCommand;
                break;
            case State::SubCommand:
                if (byte == Iac) {
                    state = State::Sub;
                } else if (byte == Se) {
                    state = State::Data;
                } else {
                    command(byte);
                }
                break;
        }
    }
    return out;
}

// A NUL or LF right after a CR goes.
std::string cr_alone(std::string_view data) {
    std::string out;
    bool after_cr = false;
    for (char c : data) {
        const bool dropped = after_cr && (c == '\0' || c == '\n');
        after_cr = c == '\r';
        if (!dropped) out += c;
    }
    return out;
}

// Every three bytes the door sent are IAC, a verb and an option; the count of them.
std::size_t negotiations(std::string_view sent) {
    check(sent.size() % 3 == 0);
    for (std::size_t at = 0; at < sent.size(); at += 3) {
        const auto verb = static_cast<std::uint8_t>(sent[at + 1]);
        check(static_cast<std::uint8_t>(sent[at]) == Iac && verb >= Will && verb <= Dont);
    }
    return sent.size() / 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view client(reinterpret_cast<const char*>(data + 1),
                                  std::min(size - 1, MostClientBytes));
    const CallerEnd caller(CallerEnd::Wiring::Socket);
    check(caller.connected());
    std::string handed_on;
    {
        const std::unique_ptr<pc::SerialLine> line = pc::make_telnet_line(caller.door_in());
        for (Pieces pieces(client, data[0]); !pieces.done();) {
            caller.send(pieces.next());
            line->collect();
            while (const auto byte = line->receive()) handed_on += static_cast<char>(byte->byte);
        }
    }
    const Deframed expected = deframe(client);
    check(handed_on == cr_alone(expected.data));
    check(negotiations(caller.received()) <= DoorOffers + expected.requests);
    return 0;
}
