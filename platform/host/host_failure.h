#pragma once
// The host side of the last DOS file call on a name, for a sysop reading a message: the DOS
// error code says what the PC refused, this says which host file it was and why.
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// Kept by the file services as they go: resolving a name begins a call on it, and the host
// path it reached and the reason for a refusal are noted on the way.
void begin_host_call(std::string_view dos_name);
void note_host_path(std::string path);
void note_host_errno(int error);                 // the host refused: its strerror
void note_host_reason(std::string_view reason);  // the PC refused on its own

// A directory search only looks: while one of these lives, names resolved leave the last
// call as it was, so that a search made after a failure does not hide it.
class LookOnly {
  public:
    LookOnly();
    ~LookOnly();
    LookOnly(const LookOnly&) = delete;
    LookOnly& operator=(const LookOnly&) = delete;
};

// For the last call on dos_name, when it failed: "PATH: REASON", or the reason alone where
// the name led to no host path ("drive Q: is not mapped: set PC_DRIVE_Q"). Empty when that
// call went well, or another name has been resolved since.
std::string host_failure(std::string_view dos_name);
// The name of the last call, whatever became of it, and the host path it led to (empty
// where it led to none).
const std::string& last_host_call_name();
const std::string& last_host_call_path();
// What a run-time error needs said beside its number: below 200 (DOS error codes and I/O
// results) the file of the last call, "NAME" or "NAME: PATH: REASON"; from 200 on it is a
// fault of the program's own, with no file behind it (empty).
std::string runtime_error_detail(std::uint16_t number, std::string_view dos_name);

}  // namespace pc
