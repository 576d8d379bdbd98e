// Numbers typed into edits, read the way the C library's atoi reads them.
#pragma once

#include "fractals/geometry.h"

#include <array>
#include <string>
#include <string_view>

// A number read from typed text, and whether it lay beyond the int range and was clamped.
struct TypedNumber {
    int value = 0;
    bool clamped = false;
};

// Leading white space is skipped, an optional sign and decimal digits are read, and the first
// other character ends the number; text without digits gives 0. Numbers beyond the int range
// saturate at its ends instead of overflowing, and say so.
TypedNumber ReadTypedNumber(std::string_view text);
inline int AtoiSaturating(std::string_view text) {
    return ReadTypedNumber(text).value;
}

// A line typed into the four edits A x, A y, B x and B y, in that order, and what to tell the
// user of numbers that had to be clamped to the whole-number range (empty when none was).
struct TypedLineRead {
    Line line;
    std::string clampedNote;
};
TypedLineRead ReadTypedLine(const std::array<std::string, 4>& texts);
