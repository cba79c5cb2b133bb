/*
 * Expands the codes in a text from a table that pairs a code with a function giving its current
 * value. expand_macros asks codes_in for a bit mask of the codes present, walks the table upwards
 * and rescans the text after a replacement, so that later codes brought in by a value are still
 * met. Values come from the session globals, the PCBoard records and the message slots, which must
 * be filled before the text is expanded. The date and allowance helpers at the end serve the table
 * and other callers.
 */
#include "services/macro_codes.h"

#include <algorithm>
#include <array>

#include "io/serial_port.h"
#include "services/time_limits.h"
#include "support/date_time.h"
#include "support/session_state.h"
#include "support/text_utils.h"

// A slot feeds the code that bears its digit, Text3 through $3$ up to Single8 through $8S$, and is
// read at the moment of expansion.
LString<65> Text3;
LString<65> Text4;
std::uint16_t Word5 = 0;
std::uint16_t Word6 = 0;
std::int32_t Long7 = 0;
MbfSingle Single8{};

void init_macro_params() {
    Text3 = "";
    Text4 = "";
    Word5 = 0;
    Word6 = 0;
    Long7 = 0;
    Single8 = {};
}

namespace {

using Value = LString<255>;

Value sys_text(Field f) {
    return PcboardSys.text(f);
}
Value user_text(Field f) {
    return UserRecord.text(f);
}
Value user_amount(std::size_t at) {
    return mbf_double_to_text(UserRecord.mbf(at));
}
Value user_count(std::size_t at) {
    return int_to_text(UserRecord.i16(at));
}
// Serves both $TIME$ and @TIMELEFT@, so the two cannot differ.
Value time_left() {
    return int_to_text(PcboardSys.i16(pcbsys::MinutesLeft));
}
Value dat_text(const SavedText& text) {
    return saved_text_view(text);
}

// The value is a plain function pointer, so a lambda in the table cannot capture anything. It is
// called only for a code found in the text.
struct MacroCode {
    std::string_view code;
    Value (*value)();
};

// The order is the order of replacement: a value holding a later code is expanded again.
constexpr std::array<MacroCode, 44> MacroCodes{{
    {"$3$", [] { return Value(Text3); }},
    {"$4$", [] { return Value(Text4); }},
    {"$5W$", [] { return Value(word_to_text(Word5)); }},
    {"$6W$", [] { return Value(word_to_text(Word6)); }},
    {"$7L$", [] { return Value(long_to_text(Long7)); }},
    {"$8S$", [] { return Value(mbf_single_to_text(Single8)); }},
    {"$C$", [] { return sys_text(pcbsys::ConnectSpeed); }},
    {"$B$", [] { return sys_text(pcbsys::PortSpeed); }},
    {"$N$", [] { return Value(int_to_text(static_cast<std::int16_t>(PortNumber + 1))); }},
    {"$R$", [] { return Value(ResultName); }},
    {"$@$",
     [] {
         // With a SystemDir of C:\PCB this gives @C:\PCB\$DOOR.NAM.
         Value v = "@";
         v += SystemDir;
         v += "\\$DOOR.NAM";
         return v;
     }},
    {"$FIRST$", [] { return Value(FirstName); }},
    {"$SCRATCH$", [] { return Value(ScratchName); }},
    {"$MAIL$", [] { return Value(MailName); }},
    {"$SYSOP$", [] { return dat_text(PcboardDat.SysopName); }},
    {"$NAME$", [] { return Value(CallerName); }},
    {"$CONF$", [] { return Value(word_to_text(UserRecord.u8(userrec::ConfByte))); }},
    {"$TIME$", time_left},
    {"$NODE$", [] { return dat_text(PcboardDat.NodeNumberText); }},
    {"@BOARDNAME@", [] { return dat_text(PcboardDat.BoardName); }},
    {"@BYTELIMIT@",
     [] {
         // The limit is in kilobytes and the code shows bytes, which need 32 bits: 32767 becomes
         // 33553408.
         std::int32_t limit = PcboardSys.i16(pcbsys::DownloadLimit);
         return Value(long_to_text(limit * 1024));
     }},
    {"@BYTESLEFT@", [] { return Value(long_to_text(std::int32_t{bytes_left_k()} * 1024)); }},
    {"@CITY@", [] { return user_text(userrec::City); }},
    {"@DATAPHONE@", [] { return user_text(userrec::DataPhone); }},
    {"@DAYBYTES@", [] { return user_amount(userrec::DailyDownloadBytes); }},
    {"@DLBYTES@", [] { return user_amount(userrec::TotalDownloadBytes); }},
    {"@DLFILES@", [] { return user_count(userrec::DownloadCount); }},
    {"@EXPDATE@", [] { return Value(format_user_date(UserRecord.text(userrec::ExpirationDate))); }},
    {"@FIRST@", [] { return Value(FirstName); }},
    {"@HOMEPHONE@", [] { return user_text(userrec::HomePhone); }},
    {"@INCONF@", [] { return Value(); }},  // no conference names are loaded
    {"@LASTDATEON@", [] { return Value(format_user_date(UserRecord.text(userrec::LastDateOn))); }},
    {"@LASTTIMEON@", [] { return user_text(userrec::LastTimeOn); }},
    {"@NUMCALLS@", [] { return Value("{numcalls}"); }},
    {"@NUMTIMESON@", [] { return user_count(userrec::TimesOn); }},
    {"@SECURITY@", [] { return Value(int_to_text(static_cast<std::int16_t>(EffectiveLevel))); }},
    {"@SYSDATE@", [] { return Value(today_text()); }},
    {"@SYSTIME@", [] { return Value(now_text()); }},
    {"@TIMELEFT@", time_left},
    {"@TIMELIMIT@", [] { return Value(int_to_text(PcboardSys.i16(pcbsys::TimeLimit))); }},
    {"@TIMEUSED@", [] { return Value(int_to_text(minutes_used())); }},
    {"@UPBYTES@", [] { return user_amount(userrec::TotalUploadBytes); }},
    {"@UPFILES@", [] { return user_count(userrec::UploadCount); }},
    {"@USER@", [] { return Value(CallerName); }},
}};

// The codes the text holds, one bit each in MacroCodes' order, found in one pass: every
// code begins with "$" or "@".
std::uint64_t codes_in(std::string_view text) {
    // A 65th entry would have no bit in the mask.
    static_assert(MacroCodes.size() <= 64);
    std::uint64_t found = 0;
    // The next of each lead character, each looked for (memchr) only once the last is used.
    std::size_t dollar = text.find('$');
    std::size_t at_sign = text.find('@');
    for (;;) {
        // npos is the largest value of its type, so the minimum is npos only when neither
        // character is left.
        const std::size_t at = std::min(dollar, at_sign);
        if (at == std::string_view::npos) return found;
        const std::string_view from = text.substr(at);
        for (std::size_t m = 0; m < MacroCodes.size(); ++m) {
            if (from.starts_with(MacroCodes[m].code)) found |= std::uint64_t{1} << m;
        }
        // The search resumes one character on, not after the code, so codes that share a character
        // are both noted. "$N$C$" sets the bits of $N$ and $C$; $C$ stands earlier in the table
        // and uses up the shared "$", and the rescan in expand_macros then drops $N$.
        if (at == dollar) {
            dollar = text.find('$', at + 1);
        } else {
            at_sign = text.find('@', at + 1);
        }
    }
}

}  // namespace

// m only rises, and the mask taken after a replacement keeps just the bits above m, so the loop
// ends even when values bring in codes. After $C$, entry 6, bits 7 and up remain; a $C$ brought in
// by $NAME$, entry 15, therefore stays as text. The mask is shifted by m and then by 1 because a
// single shift by 64 would be undefined.
void expand_macros(LString<255>& text) {
    std::uint64_t found = codes_in(text.view());
    for (std::size_t m = 0; found != 0; ++m) {
        if ((found & (std::uint64_t{1} << m)) == 0) continue;
        Value value = MacroCodes[m].value();
        // Fixed-width record fields may end in blanks, which would otherwise leave a gap in the
        // middle of a sentence.
        trim_right(value);
        // A value contributes at most 65 characters, whatever the length its function returned.
        LString<65> cut = value;
        replace_all(text, MacroCodes[m].code, cut);
        // A value may hold a later code, or complete one with the text around it.
        found = codes_in(text.view()) & (~std::uint64_t{0} << m << 1);
    }
}

// Moves characters by position: 891008 becomes 10-08-89. A position past the end reads as a blank,
// so an empty text gives just the two dashes among blanks and nothing is read out of bounds.
LString<8> format_user_date(std::string_view yymmdd) {
    auto at = [&](std::size_t i) { return i < yymmdd.size() ? yymmdd[i] : ' '; };
    const char date[8] = {at(2), at(3), '-', at(4), at(5), '-', at(0), at(1)};
    return std::string_view(date, 8);
}

// With the year in front, two such dates of the same century compare as text in calendar order:
// 891008 comes before 891101.
LString<6> today_user_date() {
    LString<6> date = today_year();
    date += today_month();
    date += today_day();
    return date;
}

std::uint16_t bytes_left_k() {
    // 64-bit so that an absurd amount downloaded cannot wrap into a large allowance.
    std::int64_t limit = (std::int64_t{PcboardSys.i16(pcbsys::DownloadLimit)} +
                          UserRecord.u16(userrec::ExtraDownloadLimit)) *
                         1024;
    // Limits are kept in kilobytes but the day's downloads in bytes, so the subtraction is done in
    // bytes. A limit of 300 plus 100 extra is 409600 bytes; with 102900 used, 306700 remain, and
    // the division drops the remainder to give 299.
    std::int64_t used = mbf_double_to_long(UserRecord.mbf(userrec::DailyDownloadBytes));
    std::int64_t k = (limit - used) / 1024;
    // Without the clamp the narrowing would turn an overdrawn -1 into 65535. An overdrawn caller
    // gets 0.
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(k, 0, 65535));
}
