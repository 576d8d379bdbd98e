/*
 * Begin resets one drawing's counts and limits, SetVisible must follow it because Begin clears the
 * reach, and ReachesCanvas is the slower test behind Sees.
 */
#include "fractals/drawing_budget.h"

#include <algorithm>
#include <cmath>
#include <limits>

void DrawingBudget::Begin(const CDC* device, long long workLimit, bool isBounded,
                          const std::atomic<bool>* stop) {
    dc = device;
    cancel = stop;
    cancelled = false;
    limit = workLimit;
    bounded = isBounded;
    primitivesAtStart = dc != nullptr ? dc->Counts().Total() : 0;
    steps = 0;
    tooDeep = false;
    deepestLevel = -1;
    // With no finite reach, Sees passes every step until SetVisible supplies one.
    reach = std::numeric_limits<double>::infinity();
    finiteReach = false;
}

void DrawingBudget::SetVisible(CanvasBox box, double subtreeReach, bool down) {
    visible = box;
    reach = subtreeReach;
    finiteReach = std::isfinite(reach);
    reachesDown = down;
}

bool DrawingBudget::ReachesCanvas(double x1, double y1, double x2, double y2) const {
    // With reach 2, a line from (0, 0) to (3, 4) gives radius 10.
    const double radius = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)) * reach;
    // An overflowed or NaN radius rules nothing out, so the step counts as visible.
    if (!std::isfinite(radius)) {
        return true;
    }
    const bool outside = x1 + radius < visible.left || x1 - radius > visible.right ||
                         y1 - radius > visible.top || (reachesDown && y1 + radius < visible.bottom);
    return !outside;
}
