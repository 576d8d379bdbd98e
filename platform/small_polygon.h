// The pixels of a polygon that lies within a box of 3 x 3 pixels, by the raster's rules (its
// interior plus its outline, each edge from its start pixel up to, not including, its end pixel).
// Such polygons are most of those a fine figure draws; they are worked out here without the
// general row-by-row fill.
#pragma once

#include "platform/cdc.h"

#include <algorithm>

// Polygons of up to this many corners are worked out here.
constexpr int kSmallPolygonCorners = 8;

namespace small_polygon {

// The box's width and height less one, compared in long long: the corners may lie anywhere in
// the int range.
template <int kCount>
bool WithinThree(const CPoint* points, int count, int& left, int& top, bool& twoByTwo,
                 bool& threeByThree) {
    const int n = kCount > 0 ? kCount : count;
    left = points[0].x;
    top = points[0].y;
    int right = left;
    int bottom = top;
#pragma GCC unroll 8
    for (int i = 1; i < n; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    const long long across = static_cast<long long>(right) - left;
    const long long down = static_cast<long long>(bottom) - top;
    twoByTwo = across <= 1 && down <= 1;
    threeByThree = across == 2 && down == 2;
    return across <= 2 && down <= 2;
}

// The outline's pixels: each edge's start pixel where its end lies in another, and the pixel
// between where it is two pixels long; within 2 x 2 pixels (kWithinTwo) no edge is, so that pixel
// is not looked for. Written without branches: each pixel is stored and counted only where it
// belongs.
template <int kCount, bool kWithinTwo>
int Outline(const CPoint* points, int count, CPoint* pixels) {
    const int n = kCount > 0 ? kCount : count;
    int written = 0;
#pragma GCC unroll 8
    for (int i = 0; i < n; ++i) {
        const CPoint a = points[i];
        const CPoint b = points[i + 1 < n ? i + 1 : 0];
        const int stepX = b.x - a.x;
        const int stepY = b.y - a.y;
        pixels[written] = a;
        written += (stepX | stepY) != 0 ? 1 : 0;
        if constexpr (!kWithinTwo) {
            pixels[written] = {a.x + (stepX > 0) - (stepX < 0), a.y + (stepY > 0) - (stepY < 0)};
            // Of -2 .. 2, only -2 and 2 have 2 as their two lowest bits.
            written += ((stepX & 3) == 2 || (stepY & 3) == 2) ? 1 : 0;
        }
    }
    return written;
}

// Whether the interior holds the middle pixel (left + 1, top + 1) of a box of 3 x 3: its row's
// crossings, found as the raster finds them for any row, put it between a pair.
inline bool MiddleInside(const CPoint* points, int count, int left, int top) {
    const int y = top + 1;
    const double middle = static_cast<double>(left) + 1.0;
    double found[kSmallPolygonCorners];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const CPoint a = points[i];
        const CPoint b = points[i + 1 < count ? i + 1 : 0];
        if (a.y == b.y) {
            continue;
        }
        const CPoint& lower = a.y < b.y ? a : b;
        const CPoint& upper = a.y < b.y ? b : a;
        if (y < lower.y || y >= upper.y) {
            continue;
        }
        const double rise = static_cast<double>(upper.y) - lower.y;
        const double x =
            static_cast<double>(lower.x) +
            static_cast<double>(y - lower.y) * ((static_cast<double>(upper.x) - lower.x) / rise);
        int at = n++;
        for (; at > 0 && found[at - 1] > x; --at) {
            found[at] = found[at - 1];
        }
        found[at] = x;
    }
    for (int i = 0; i + 1 < n; i += 2) {
        if (found[i] <= middle && middle <= found[i + 1]) {
            return true;
        }
    }
    return false;
}

template <int kCount>
int Pixels(const CPoint* points, int count, CPoint* pixels, bool* middleInside) {
    int left = 0;
    int top = 0;
    bool twoByTwo = false;
    bool threeByThree = false;
    if (!WithinThree<kCount>(points, count, left, top, twoByTwo, threeByThree)) {
        return -1;
    }
    if (twoByTwo) {
        return Outline<kCount, true>(points, count, pixels);
    }
    const int written = Outline<kCount, false>(points, count, pixels);
    if (threeByThree && count >= 3 && MiddleInside(points, count, left, top)) {
        *middleInside = true;
        pixels[written] = {left + 1, top + 1};
    }
    return written;
}

} // namespace small_polygon

// Each edge is its start pixel and, two pixels long, the pixel between: one step along both axes
// where it moves along both, as the stepping puts it (a tie steps the minor axis). Every other
// pixel of the box but the middle one lies on the box's border, so where the interior reaches it,
// it lies on an edge and the outline has it; the middle pixel is the interior's where its row's
// crossings put it inside.
//
// For a polygon of 2 to kSmallPolygonCorners corners within 3 x 3 pixels, writes its outline's
// pixels to `pixels` in the order of its edges (a pixel may come twice), and returns how many;
// where its interior holds the middle pixel, which the outline does not, sets *middleInside and
// writes that pixel after them. `pixels` has room for 2 * count + 1. Returns -1 for any other
// polygon, with what `pixels` holds undefined.
inline int SmallPolygonPixels(const CPoint* points, int count, CPoint* pixels, bool* middleInside) {
    *middleInside = false;
    if (points == nullptr || count < 2 || count > kSmallPolygonCorners) {
        return -1;
    }
    switch (count) {
    case 3:
        return small_polygon::Pixels<3>(points, count, pixels, middleInside);
    case 4:
        return small_polygon::Pixels<4>(points, count, pixels, middleInside);
    default:
        return small_polygon::Pixels<0>(points, count, pixels, middleInside);
    }
}
