#pragma once
// DOS file calls with one uniform error report and -1 as the failure result.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/lstring.h"
#include "platform/dos/dos_files.h"

// The name most recently given to a name-taking call (after the name rule); reports show it.
const LString<64>& current_file_name();
// True when the last handle_write wrote fewer bytes than asked.
bool short_write();

// Access 0 read, 1 write, 2 both; shared with other programs as the share mode says (DOS
// 3 and later), deny-none unless told. A refused open is tried five times, 3 seconds
// apart, each failure reported, the waits between reported (OnWait, support/timing.h);
// a name that failed every try fails at once and silently for the rest of the run.
std::int16_t handle_open(std::string_view name, std::uint8_t access,
                         std::uint8_t share = pc::open_mode::DenyNone);
std::int16_t handle_create(std::string_view name);
// Opens an existing file to write it anew in place: read/write, deny-none, one try, since
// it stands in for a create; a failure other than a missing file is reported as "CREAT".
std::int16_t handle_rewrite(std::string_view name);
// A new file written whole (see pc::dos_create_unnamed): nobody sees it until
// handle_commit gives it the name. Both report as "CREAT"; the commit closes the handle.
std::int16_t handle_create_unnamed(std::string_view name);
bool handle_commit(std::int16_t handle, bool replace);
// One try at locking the whole file (or unlocking it); false while another program holds a
// lock on it, with last_dos_error() 33. Not reported: the caller waits and tries again.
bool handle_lock(std::int16_t handle);
void handle_unlock(std::int16_t handle);
// Opens for reading and writing in deny-none sharing, creating the file when it is missing;
// reports as "CREAT".
std::int16_t handle_open_or_create(std::string_view name);
// Bytes read (0 at end of file, up to 65535, so wider than a handle), or -1.
std::int32_t handle_read(std::int16_t handle, void* buffer, std::uint16_t count);
void handle_write(std::int16_t handle, const void* buffer, std::uint16_t count);
void handle_seek(std::int16_t handle, std::uint16_t offset_high, std::uint16_t offset_low,
                 std::uint8_t method);
// handle_seek from the start to a 32-bit position.
void handle_seek_to(std::int16_t handle, std::uint32_t position);
// handle_seek to the end of the file: its length.
std::uint32_t handle_seek_end(std::int16_t handle);
void handle_seek_record(std::int16_t handle, std::uint16_t record, std::uint16_t record_size,
                        std::uint8_t method);
std::uint32_t handle_position();
void handle_seek_text_end(std::int16_t handle);
void handle_close(std::int16_t handle);
void file_delete(std::string_view name);
bool file_exists(std::string_view name);
// Writes " DOS error [..] on file [..] during [operation]" when the last call failed; the
// same report of the same file again is counted instead (support/repeated_reports.h).
void report_dos_error(std::string_view operation);
// What the host said of the last failure, for the host's log: "PATH: REASON" of the name
// last given, or "NAME: PATH: REASON" of the file of the handle the call was made on, which
// need not be that one; empty when the host said nothing.
std::string host_failure_detail();

// The DOS error code of the last failed call of this layer (0 after a success).
std::uint16_t last_dos_error();

// Forgets the names given up on and the reports counted: a new run tries them again.
void init_dos_file_calls();
