// The rule for lines, written as plainly as possible: step from the start, one pixel at a time
// towards the nearest pixel of the ideal line, up to but not including the end. The reference
// the rasterizer's tests check against, and the floor the benchmarks time it against.
#pragma once

#include "platform/cdc.h"

#include <cstdlib>

template <typename Put> void StepLine(CPoint from, CPoint to, const Put& put) {
    const long long dx = std::llabs(static_cast<long long>(to.x) - from.x);
    const long long dy = -std::llabs(static_cast<long long>(to.y) - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    long long error = dx + dy;
    long long x = from.x;
    long long y = from.y;
    while (x != to.x || y != to.y) {
        put(x, y);
        const long long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}
