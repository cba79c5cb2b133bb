/*
 * Works out the caller's remaining minutes from the PCBOARD.SYS image and the clock, and shortens,
 * extends or ends the call by them. Clock and event readings are put on one scale that starts with
 * the logon day, so they can be subtracted across midnight. The balance is summed afresh at each
 * reading, so a change that event_check or adjust_time makes to the image shows in the next one.
 */
#include "services/time_limits.h"

#include "io/colour_codes.h"
#include "io/output_path.h"
#include "services/caller_log.h"
#include "services/macro_codes.h"
#include "services/reentry_guard.h"
#include "services/status_line.h"
#include "support/date_time.h"
#include "support/minute_words.h"
#include "support/number_text.h"
#include "support/session_state.h"

bool EventNoticePending = true;
std::int16_t LastWarnedMinutes = 99;

namespace {

constexpr int MinutesPerDay = 1440;

// adjust_time keeps a guard of its own: it runs on a sysop key, outside the watch over the
// call, and the output of its notice polls the keyboard, where the same key may come again.
bool AdjustingTime = false;

int logon_minute() {
    return PcboardSys.i16(pcbsys::LogonMinute);
}

// The clock's minute, on the logon day's scale (past midnight it counts on from 1440).
int now_minute() {
    int now = minutes_since_midnight();
    return now < logon_minute() ? now + MinutesPerDay : now;
}

int two_digit_part(std::string_view text, std::size_t at) {
    // Text that is too short or has no two digits at this place counts as 0, so an empty event
    // time reads as midnight.
    if (text.size() < at + 2) return 0;
    char a = text[at];
    char b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    return (a - '0') * 10 + (b - '0');
}

int event_minute() {
    std::string_view time = PcboardDat.EventTime.view();
    int minute = two_digit_part(time, 0) * 60 + two_digit_part(time, 3);
    // With a logon at 23:00 (1380), an event at 02:00 is minute 120 and becomes 1560; at 00:30 the
    // clock counts as 1470, which leaves 90 minutes less the lead.
    return minute < logon_minute() ? minute + MinutesPerDay : minute;
}

void add_to_word(std::size_t at, int minutes) {
    PcboardSys.set_i16(at, saturated_minutes(PcboardSys.i16(at) + minutes));
}

}  // namespace

void init_time_limits() {
    EventNoticePending = true;
    LastWarnedMinutes = 99;
    AdjustingTime = false;
}

std::int16_t minutes_used() {
    return saturated_minutes(now_minute() - logon_minute());
}

std::int16_t minutes_left() {
    int left = PcboardSys.i16(pcbsys::TimeLimit) - minutes_used() +
               PcboardSys.i16(pcbsys::Adjustment1) + PcboardSys.i16(pcbsys::Adjustment2) +
               PcboardSys.i16(pcbsys::CreditMinutes);
    // Every reading refreshes the image, so the write-back at exit carries the latest figure.
    PcboardSys.set_i16(pcbsys::MinutesLeft, saturated_minutes(left));
    return PcboardSys.i16(pcbsys::MinutesLeft);
}

std::int16_t minutes_to_event() {
    if (!PcboardDat.EventActive) return 9999;
    return saturated_minutes(event_minute() - (now_minute() + PcboardDat.EventLeadMinutes));
}

bool event_check(bool due_within_time) {
    if (!PcboardDat.EventActive) return false;
    std::int16_t to_event = minutes_to_event();
    std::int16_t left = minutes_left();
    if (!PcboardDat.NoTimeCut && to_event < left) {
        if (EventNoticePending) {
            newline();
            Word5 = static_cast<std::uint16_t>(to_event);
            display_macro_line("Time limit reduced because an event is scheduled in $5W$ minutes.");
            EventNoticePending = false;
        }
        // With 50 minutes left and 20 to the event the limit falls by 30; the next reading gives
        // 20, so the same cut is not made twice.
        add_to_word(pcbsys::TimeLimit, to_event - left);
    }
    if (due_within_time) return minutes_left() >= minutes_to_event();
    // Adding the lead back measures to the event's own minute: true from that minute on.
    return minutes_to_event() + PcboardDat.EventLeadMinutes < 1;
}

void end_call_if_time_used_up() {
    if ((RunMode == '-' || RunMode == 'N') && !ChatActive && minutes_left() <= 0 && !CallOver) {
        // Set before the output, so a check run from within it finds the call already over.
        CallOver = true;
        newline();
        log_event("Time Limit Exceeded!", true);
    }
}

void show_time_left() {
    Word5 = static_cast<std::uint16_t>(minutes_used());
    Text3 = int_to_text(minutes_left()).view();
    show_yellow("(");
    show_red("$3$ left");
    show_yellow(") ");
}

void adjust_time(std::int32_t seconds) {
    if (AdjustingTime) return;
    ReentryGuard guard(AdjustingTime);
    // Division drops odd seconds toward zero: 90 gives 1, -90 gives -1 and 59 changes nothing.
    std::int32_t minutes = seconds / 60;
    add_to_word(pcbsys::CreditMinutes, static_cast<int>(minutes));
    // Added time may reach past the event and needs the cut again; time taken away cannot.
    if (minutes > 0) event_check(true);
}

void disconnect_warning() {
    std::int16_t left = minutes_left();
    if (left == LastWarnedMinutes || RunMode != '-') return;
    // Noted before the warning goes out, so further keys at the same reading stay quiet.
    LastWarnedMinutes = left;
    if (left >= 5) return;
    erase_line(0);
    Word5 = static_cast<std::uint16_t>(left < 0 ? 0 : left);
    show_red("Warning: Automatic disconnect in ($5W$) minute");
    display_line(left == 1 ? "! " : "s! ");
    beep();
    cancel_output();
}
