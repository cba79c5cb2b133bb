#pragma once
// The security levels and credits editor: three levels, two file counts and three byte
// amounts, each confirmed before it is stored in the record.
#include "common/reg_settings.h"

void edit_levels_and_credits(RegSettings& settings);
