#pragma once
// The conference string editor: the callers' string, then the sysops', each reviewed
// under the ruler lines and typed again as a whole when it is not right.
#include "common/reg_settings.h"

void edit_conference_strings(RegSettings& settings);
