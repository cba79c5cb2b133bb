#include "session/caller_level.h"

#include <optional>
#include <string_view>

#include "services/macro_codes.h"
#include "session/user_dates.h"
#include "session/user_record.h"
#include "support/session_state.h"
#include "support/text_utils.h"

namespace {

constexpr std::uint8_t ConferenceLimit = 40;  // PCBoard's record holds conferences 0 to 39

std::uint16_t caller_record_number() {
    return PcboardSys.u16(pcbsys::UserRecordNumber);
}

bool subscription_expired() {
    std::string_view expires = UserRecord.text(userrec::ExpirationDate);
    // A record without an expiration date must be excluded before the comparison. The comparison
    // is strict, so the expiration day itself is still valid.
    return PcboardDat.SubscriptionMode && !no_expiration_date(expires) &&
           user_date_before(expires, today_user_date());
}

}  // namespace

void load_caller() {
    // A local login has no PCBOARD.SYS to name the caller.
    std::optional<std::string_view> owner;
    if (!LocalLogin) owner = PcboardSys.text(pcbsys::FullName);
    load_user_record(UserRecord, caller_record_number(), owner);
    // The record is the caller's, so PCBOARD.DAT, which named USERS, was read line for
    // line: the caller log's name from it is sound too.
    CallerLogTrusted = true;
    EffectiveLevel =
        UserRecord.u8(subscription_expired() ? userrec::ExpiredLevel : userrec::SecurityLevel);
    if (!LocalLogin) {
        CallerName = PcboardSys.text(pcbsys::FullName);
        trim_right(CallerName);
    }
}

void save_caller() {
    if (!env_switch_on("EXTCONF") && PcboardSys.u8(pcbsys::Conference) >= ConferenceLimit) {
        // The conference is reset in both records so that they agree: 39 is kept and 40 becomes 0,
        // unless EXTCONF lifts the limit.
        PcboardSys.set_u8(pcbsys::Conference, 0);
        UserRecord.set_u8(userrec::LastConference, 0);
    }
    save_user_record(UserRecord, caller_record_number());
}
