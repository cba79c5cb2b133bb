/*
 * Rewrites the caller's UserRecord in memory as a registered one; level and flags come from the
 * call, the counters from Settings, which must be loaded first.
 */
#include <algorithm>

#include "door/eligibility.h"
#include "door/registration_settings.h"
#include "support/session_state.h"

void upgrade_user(std::uint8_t level, const ConfFlags& flags) {
    UserRecord.set_u8(userrec::SecurityLevel, level);
    std::copy(flags.begin(), flags.end(), UserRecord.bytes.begin() + userrec::ConfRegFlags);
    UserRecord.set_text(userrec::ExpirationDate, next_year_date());
    // Counters are replaced, not added to: 40 uploads with credits of 5 become 5.
    UserRecord.set_i16(userrec::UploadCount, Settings.file_credits());
    UserRecord.set_i16(userrec::DownloadCount, Settings.file_debits());
    UserRecord.set_mbf(userrec::DailyDownloadBytes, Settings.daily_byte_debit());
    UserRecord.set_mbf(userrec::TotalDownloadBytes, Settings.total_download_debit());
    UserRecord.set_mbf(userrec::TotalUploadBytes, Settings.total_upload_credit());
}
