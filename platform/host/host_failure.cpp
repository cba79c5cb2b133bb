#include "platform/host/host_failure.h"

#include <cstring>

namespace pc {

namespace {

struct HostCall {
    std::string dos_name;
    std::string path;
    std::string reason;  // empty: nothing refused
};
HostCall last;
int looking = 0;  // LookOnly objects alive

}  // namespace

void begin_host_call(std::string_view dos_name) {
    if (looking == 0) last = HostCall{std::string(dos_name), {}, {}};
}

void note_host_path(std::string path) {
    if (looking == 0) last.path = std::move(path);
}

void note_host_errno(int error) {
    if (looking == 0) last.reason = std::strerror(error);
}

void note_host_reason(std::string_view reason) {
    if (looking == 0) last.reason = reason;
}

LookOnly::LookOnly() {
    ++looking;
}
LookOnly::~LookOnly() {
    --looking;
}

std::string host_failure(std::string_view dos_name) {
    if (last.reason.empty() || dos_name != last.dos_name) return {};
    return last.path.empty() ? last.reason : last.path + ": " + last.reason;
}

const std::string& last_host_call_name() {
    return last.dos_name;
}

const std::string& last_host_call_path() {
    return last.path;
}

std::string runtime_error_detail(std::uint16_t number, std::string_view dos_name) {
    constexpr std::uint16_t FirstOwnFault = 200;
    if (number >= FirstOwnFault || dos_name.empty()) return {};
    std::string detail(dos_name);
    if (const std::string failure = host_failure(dos_name); !failure.empty()) {
        detail += ": ";
        detail += failure;
    }
    return detail;
}

}  // namespace pc
