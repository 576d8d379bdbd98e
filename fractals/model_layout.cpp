#include "fractals/model_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

void ModelLayout::Prepare(const PointList& points, const FlagList& flags, int baseEnd) {
    pointCount = points.GetSize();
    layBaseLength = baseEnd >= 0 && baseEnd < points.GetSize()
                        ? std::hypot(static_cast<double>(points[baseEnd].x) - points[0].x,
                                     static_cast<double>(points[baseEnd].y) - points[0].y)
                        : 0.0;
    const double shortLine = 1e30 * layBaseLength;
    layShortSquare = std::isfinite(shortLine * shortLine) ? shortLine * shortLine : 0.0;
    keptFlags = 0;
    for (int k = 0; k < 32 && k < flags.GetSize(); ++k) {
        keptFlags |= flags[k] != 0 ? std::uint32_t{1} << k : 0u;
    }
    laidCount = 0;
    repeatedCount = 0;
    laidWOne = true;
    for (int i = 0; i < std::min(points.GetSize(), kMostPoints); ++i) {
        // A point with the very bits of an earlier one is laid where that one is.
        int earlier = -1;
        for (int j = 0; j < i && earlier < 0; ++j) {
            if (std::memcmp(&points[i], &points[j], sizeof(ModelPoint)) == 0) {
                earlier = j;
            }
        }
        if (earlier >= 0) {
            repeatedPoints[static_cast<std::size_t>(repeatedCount++)] = {i, earlier};
        } else {
            const ModelPoint& p = points[i];
            const auto twice = [](float v) {
                return std::array<double, 2>{static_cast<double>(v), static_cast<double>(v)};
            };
            laidPoints[static_cast<std::size_t>(laidCount++)] = {twice(p.x), twice(p.y), twice(p.w),
                                                                 i};
            laidWOne = laidWOne && p.w == 1.0f;
        }
    }
    // A point of another weight w is moved by w times the line's start, so it may lie anywhere.
    diameter = std::numeric_limits<double>::infinity();
    farthest = std::numeric_limits<double>::infinity();
    bool weightOne = true;
    for (int i = 0; i < points.GetSize(); ++i) {
        weightOne = weightOne && points[i].w == 1.0f;
    }
    if (weightOne && baseEnd >= 0 && baseEnd < points.GetSize()) {
        const double base = layBaseLength;
        // The greatest of some lengths over the base, a length that is not a number included.
        const auto greatest = [base](double& most, double dx, double dy) {
            const double length = std::hypot(dx, dy) / base;
            if (!(length <= most) && most == most) {
                most = length;
            }
        };
        double far = 0.0;
        double across = 0.0;
        for (int i = 0; i < points.GetSize(); ++i) {
            const double x = points[i].x;
            const double y = points[i].y;
            greatest(far, x, y);
            for (int j = 0; j < i; ++j) {
                greatest(across, x - points[j].x, y - points[j].y);
            }
        }
        diameter = std::isfinite(across) ? across : std::numeric_limits<double>::infinity();
        farthest = far;
    }
}

ModelLayout::Extent ModelLayout::Lay(double x1, double y1, double x2, double y2, bool bySlope,
                                     bool mirrored, bool precise, const CanvasTransform& canvas,
                                     double* xs, double* ys, CPoint* device) const {
    const int n = std::min(pointCount, kMostPoints);
    if (n == 0) {
        return {};
    }
    const double flip = bySlope && x2 - x1 < 0.0 ? -1.0 : 1.0;
    // x and y side by side. Laid by slope, a line running right to left is laid half round:
    // -(d / base) is (-d) / base, the same number, and so is the rest negated.
    const vec::Doubles origin = vec::XY(x1, y1);
    LaidAxes axes = AxesOf(origin, vec::XY(x2, y2), mirrored);
    if (flip < 0.0) {
        const vec::Doubles negate = vec::Both(-0.0);
        axes = {vec::Xor(axes.along, negate), vec::Xor(axes.across, negate)};
    }
    double spareX[kMostPoints];
    double spareY[kMostPoints];
    if (xs == nullptr) {
        xs = spareX;
        ys = spareY;
    }
    const auto [low, high] =
        precise ? (laidWOne ? LayPoints<true, true>(axes, origin, canvas, xs, ys, device)
                            : LayPoints<true, false>(axes, origin, canvas, xs, ys, device))
                : (laidWOne ? LayPoints<false, true>(axes, origin, canvas, xs, ys, device)
                            : LayPoints<false, false>(axes, origin, canvas, xs, ys, device));
    for (int k = 0; k < repeatedCount; ++k) {
        const auto [i, earlier] = repeatedPoints[static_cast<std::size_t>(k)];
        xs[i] = xs[earlier];
        ys[i] = ys[earlier];
        device[i] = device[earlier];
    }
    const vec::Doubles extent = vec::Sub(high, low);
    return {vec::X(extent), vec::Y(extent)};
}

template <bool kPrecise, bool kWOne>
ModelLayout::LaidCorners ModelLayout::LayPoints(const LaidAxes& axes, vec::Doubles origin,
                                                const CanvasTransform& canvas, double* xs,
                                                double* ys, CPoint* device) const {
    const CanvasTransform::SideBySide to = canvas.ForPairs();
    vec::Doubles unordered = vec::Zero();
    const auto lay = [&](const LaidPoint& p) {
        const vec::Doubles xy = LaidXY<kPrecise, kWOne>(p, axes, origin);
        vec::StoreX(&xs[p.index], xy);
        vec::StoreY(&ys[p.index], xy);
        unordered = vec::Or(unordered, vec::Unordered(xy, xy));
        // Truncated at once; a point outside the range where that is the device pixel is worked
        // out again below.
        vec::StoreTwoInts(&device[p.index],
                          vec::Truncate(CanvasTransform::DeviceCoordinates(xy, to)));
        return xy;
    };
    vec::Doubles low = lay(laidPoints[0]);
    vec::Doubles high = low;
    const int count = laidCount;
    for (int k = 1; k < count; ++k) {
        const vec::Doubles xy = lay(laidPoints[static_cast<std::size_t>(k)]);
        low = vec::Min(xy, low);
        high = vec::Max(xy, high);
    }
    // The device's x grows with x and its y falls with y: where the corners lie well inside the
    // int range, every point does.
    if (vec::SignBits(unordered) != 0 ||
        !CanvasTransform::WellInside(CanvasTransform::DeviceCoordinates(low, to)) ||
        !CanvasTransform::WellInside(CanvasTransform::DeviceCoordinates(high, to))) [[unlikely]] {
        for (int k = 0; k < laidCount; ++k) {
            const int i = laidPoints[static_cast<std::size_t>(k)].index;
            device[i] = canvas.DevicePixel(vec::XY(xs[i], ys[i]), to);
        }
    }
    return {low, high};
}

bool ModelLayout::LongLineLays(double x1, double y1, double x2, double y2, bool precise) const {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double scale = std::sqrt(dx * dx + dy * dy) / layBaseLength;
    return std::isfinite(precise ? scale : static_cast<double>(static_cast<float>(scale)));
}
