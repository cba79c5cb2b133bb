#pragma once
// The caller's time allowance: minutes used and left, the cut before a scheduled event,
// the last-minutes warnings and the end of the call when the time is used up.
// All minute values are minutes of the day; a reading earlier than the logon minute
// belongs to the next day.
#include <cstdint>

// The event notice is shown at most once per run.
extern bool EventNoticePending;
// Minutes left when the disconnect warning was last looked at; 99 at start.
extern std::int16_t LastWarnedMinutes;

void init_time_limits();

std::int16_t minutes_used();
// Also stored as the PCBOARD.SYS minutes left.
std::int16_t minutes_left();
// 9999 when no event is set up.
std::int16_t minutes_to_event();
// Shortens the limit to the event; answers whether the event is due: within the time
// left (due_within_time) or at the event time itself.
bool event_check(bool due_within_time);
// Ends the call once the time is used up (in the board's run modes, outside chat). Reached
// through check_time_exceeded (services/call_watch.h), whose guard keeps the output this
// causes from running it again.
void end_call_if_time_used_up();
// "(" minutes left " left) " in yellow and red; sets Word5 to the minutes used.
void show_time_left();
// Positive seconds give time, negative take it away; whole minutes only.
void adjust_time(std::int32_t seconds);
// Before each key of line input: a warning for each new value of the minutes left below 5.
void disconnect_warning();
