/*
 * Cuts a double down to an int, testing for NaN first because it would fail both range checks and
 * reach an undefined cast.
 */
#include "geometry.h"

#include <cmath>
#include <limits>

int TruncToDevice(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (value <= lowest) {
        return std::numeric_limits<int>::min();
    }
    if (value >= highest) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}
