// Numbers typed into edits, read the way the C library's atoi reads them.
#pragma once

#include <string_view>

// Leading white space is skipped, an optional sign and decimal digits are read, and the first
// other character ends the number; text without digits gives 0. Numbers beyond the int range
// saturate at its ends instead of overflowing.
int AtoiSaturating(std::string_view text);
