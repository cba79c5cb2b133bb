#pragma once
// The door's way out: back to PCBoard, or a log-off of its own when the call has ended.
#include <cstdint>
#include <string_view>

extern bool EventStarted;  // EVENT.SYS became EVENT.BAT at log-off

// ResultName, ScratchName, MailName and CaptureName.
void build_exit_names();
// Writes the session back and ends the program with exit code 0.
[[noreturn]] void exit_door(bool show);
void log_off_caller();
void log_minutes_used(std::int16_t minutes);

// The event hand-off: a rename, else a copy and a delete; the target gets a new time stamp.
void move_file(std::string_view source, std::string_view target);
// True when the whole source reached the target; a target left short is deleted.
bool copy_file(std::string_view source, std::string_view target);

// Minutes of a call from its logon minute to now (minutes of the day, 16-bit): used is the
// whole call, today the part after midnight when it ran past midnight.
struct CallMinutes {
    std::int16_t used;
    std::int16_t today;
};
CallMinutes call_minutes(std::int16_t start, std::int16_t now);
// The log-off bookkeeping of the user record (LastDateOn, LastTimeOn, ElapsedToday) for a
// call ending now on the day today (YYMMDD); returns the minutes of the call.
CallMinutes account_daily_minutes(std::string_view today, std::int16_t now);
