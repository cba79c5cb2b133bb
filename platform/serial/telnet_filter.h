#pragma once
// Takes every sub-negotiation (IAC SB <option> ... IAC SE) out of what a telnet client
// sends, before the telnet parser sees it. The door negotiates no option that has one, and
// a parser that acted on one could be made to, say, start decompressing the caller's
// input. Everything else (data, IAC IAC, option verbs, other commands) passes unchanged.
#include <cstddef>

namespace pc {

class TelnetSubnegotiationFilter {
  public:
    // Calls pass(const char*, std::size_t) for each run of data's bytes to pass on, in
    // order. The state carries over to the next call, so a sequence may be split anywhere;
    // nothing is buffered, whatever the client sends.
    template <class Pass>
    void filter(const char* data, std::size_t size, Pass&& pass) {
        Cursor cursor{data, size};
        for (Run run = next_run(cursor); run.size != 0; run = next_run(cursor)) {
            pass(run.data, run.size);
        }
    }

  private:
    enum class State { Data, Command, Option, SubOption, Sub, SubCommand };
    struct Cursor {
        const char* data;
        std::size_t size;
        std::size_t at = 0;
        std::size_t start = 0;   // of the run being gathered
        std::size_t iac_at = 0;  // of the IAC that began the command at hand
    };
    struct Run {
        const char* data = nullptr;
        std::size_t size = 0;
    };

    // The next run to pass on; an empty one once the buffer is used up.
    Run next_run(Cursor& cursor);

    State state_ = State::Data;
    // The IAC of the command at hand is not in the buffer (it ended a read, or a malformed
    // sub-negotiation): it is passed on by itself once the command is known not to be SB.
    bool held_ = false;
};

}  // namespace pc
