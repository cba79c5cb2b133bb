/*
 * Gates registration by security level: with a full level of 15, 14 passes and 15 needs expiry.
 */
#include "door/eligibility.h"

#include "door/registration_settings.h"
#include "io/output_path.h"
#include "support/session_state.h"

bool check_eligibility() {
    display_line("Checking your user level");
    newline();
    if (UserRecord.u8(userrec::SecurityLevel) < Settings.full_level()) return true;
    return registration_expired();
}
