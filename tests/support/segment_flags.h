// The segment states' flags as the tests write them, and a flag list read back as numbers.
#pragma once

#include "fractals/geometry.h"

#include <vector>

constexpr int kReplaced = 1;
constexpr int kFlipped = 1 | 4;
constexpr int kReversed = 1 | 8;
constexpr int kStatic = 2;
constexpr int kCut = 0;

inline std::vector<int> Flags(const FlagList& flags) {
    std::vector<int> result;
    for (int i = 0; i < flags.GetSize(); ++i) {
        result.push_back(flags[i]);
    }
    return result;
}
