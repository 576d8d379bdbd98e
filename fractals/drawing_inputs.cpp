/*
 * Works out, from a scene's line and view, the numbers a drawing needs: a whole-unit device shift,
 * the line as viewed, the depth for a zoom and a label's x. The functions keep no state and can be
 * called in any order. Out-of-range results are dropped or clamped rather than converted to int.
 */
#include "fractals/drawing_inputs.h"

#include "fractals/drawing_budget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

DeviceShift DeviceShiftOf(const FractalView& view) {
    constexpr double kMostShift = 0x1p24;
    const double x = std::nearbyint(view.offsetX);
    const double y = std::nearbyint(view.offsetY);
    // Negated so that a NaN offset also gives no shift; one offset too large drops both.
    if (!(std::fabs(x) <= kMostShift && std::fabs(y) <= kMostShift)) {
        return {};
    }
    return {x, y};
}

ViewedLine ViewLine(const Line& line, const FractalView& view) {
    return {view.ViewX(line.startX), view.ViewY(line.startY), view.ViewX(line.endX),
            view.ViewY(line.endY)};
}

int DepthForZoom(int depth, double zoom, double ratio) {
    if (!(ratio > 0.0 && ratio < 1.0) || !(zoom > 0.0) || !std::isfinite(zoom)) {
        return depth;
    }
    // A hair under a whole level counts as one, so that zooming by exactly the piece's scale
    // adds exactly one level.
    const double levels = std::log(zoom) / -std::log(ratio);
    // Rounds away from zero: at ratio 1/3, zoom 10 gives 2.096 levels, so 3 more, and zoom 0.1
    // gives 3 fewer.
    const double more = levels >= 0.0 ? std::ceil(levels - 1e-9) : -std::ceil(-levels - 1e-9);
    // Clamped while still double, since a ratio near 1 can give more levels than int holds.
    const double drawn =
        std::clamp(static_cast<double>(depth) + more, 0.0, static_cast<double>(kDeepestLevel));
    return static_cast<int>(drawn);
}

bool ViewedLine::Whole() const {
    const auto whole = [](double v) {
        // NaN fails the first test; infinity passes it and is stopped by the range.
        return v == std::trunc(v) && v >= std::numeric_limits<int>::min() &&
               v <= std::numeric_limits<int>::max();
    };
    return whole(startX) && whole(startY) && whole(endX) && whole(endY);
}

int EndLabelX(int startX, int endX) {
    // Widened first, because the difference of two ints can overflow int.
    const std::int64_t x = static_cast<std::int64_t>(endX) - startX - kDepthLabelOffset;
    if (x < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    if (x > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(x);
}
