#include "platform/pixel_raster.h"

#include "platform/small_polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Products of two 33-bit lengths: wider than 64 bits.
__extension__ typedef __int128 Wide;

// floor(a / b) for b > 0.
Wide FloorDiv(Wide a, Wide b) {
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

PixelRaster::PixelRaster(std::uint32_t* pixels, int width, int height, int rowStride, CRect box,
                         CPoint first)
    : rows(pixels), stride(rowStride),
      corner(static_cast<long long>(first.y) * rowStride + first.x) {
    // The pixels cover the device's box from the first one, reaching no further than an int.
    const long long right = std::min<long long>(static_cast<long long>(first.x) + width,
                                                std::numeric_limits<int>::max());
    const long long bottom = std::min<long long>(static_cast<long long>(first.y) + height,
                                                 std::numeric_limits<int>::max());
    clip = {std::max(box.left, first.x), std::max(box.top, first.y),
            static_cast<int>(std::min<long long>(box.right, right)),
            static_cast<int>(std::min<long long>(box.bottom, bottom))};
    if (clip.right < clip.left) {
        clip.right = clip.left;
    }
    if (clip.bottom < clip.top) {
        clip.bottom = clip.top;
    }
}

// The stepping is Bresenham's on the major axis: pixel n (n = 0 .. major - 1) lies n steps along
// the major axis and k(n) = floor((2 * minor * n + major) / (2 * major)) steps along the minor
// one, which is exactly where stepping pixel by pixel from the start puts it. Only the pixels
// whose major coordinate lies in the clip box are visited.
void PixelRaster::Line(CPoint from, CPoint to, std::uint32_t value) {
    if (from == to || clip.left >= clip.right || clip.top >= clip.bottom) {
        return;
    }
    // A line to a neighbouring pixel is its start pixel alone.
    const long long stepX = static_cast<long long>(to.x) - from.x;
    const long long stepY = static_cast<long long>(to.y) - from.y;
    if (stepX >= -1 && stepX <= 1 && stepY >= -1 && stepY <= 1) {
        Put(from.x, from.y, value);
        return;
    }
    if (Inside(from) && Inside(to)) {
        StepInside(from, to, value);
        return;
    }
    const long long dx = std::llabs(static_cast<long long>(to.x) - from.x);
    const long long dy = std::llabs(static_cast<long long>(to.y) - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    const bool xMajor = dx >= dy;
    const long long major = xMajor ? dx : dy;
    const long long minor = xMajor ? dy : dx;
    const long long majorStart = xMajor ? from.x : from.y;
    const long long minorStart = xMajor ? from.y : from.x;
    const int majorStep = xMajor ? sx : sy;
    const int minorStep = xMajor ? sy : sx;
    const long long low = xMajor ? clip.left : clip.top;
    const long long high = (xMajor ? clip.right : clip.bottom) - 1;

    // The steps n whose major coordinate majorStart + majorStep * n lies in [low, high].
    long long first = 0;
    long long last = major - 1;
    if (majorStep > 0) {
        first = std::max(first, low - majorStart);
        last = std::min(last, high - majorStart);
    } else {
        first = std::max(first, majorStart - high);
        last = std::min(last, majorStart - low);
    }
    if (first > last) {
        return;
    }
    const Wide twiceMajor = static_cast<Wide>(2) * major;
    const Wide twiceMinor = static_cast<Wide>(2) * minor;
    // The minor offset of step `first`, and the error term of the stepping from there.
    const Wide numerator = twiceMinor * first + major;
    long long k = static_cast<long long>(FloorDiv(numerator, twiceMajor));
    Wide remainder = numerator - static_cast<Wide>(k) * twiceMajor;
    const long long minorLow = xMajor ? clip.top : clip.left;
    const long long minorHigh = (xMajor ? clip.bottom : clip.right) - 1;
    long long majorAt = majorStart + static_cast<long long>(majorStep) * first;
    for (long long n = first; n <= last; ++n) {
        const long long minorAt = minorStart + static_cast<long long>(minorStep) * k;
        if (minorAt >= minorLow && minorAt <= minorHigh) {
            if (xMajor) {
                *At(majorAt, minorAt) = value;
            } else {
                *At(minorAt, majorAt) = value;
            }
        } else if ((minorStep > 0 && minorAt > minorHigh) ||
                   (minorStep < 0 && minorAt < minorLow)) {
            return; // it only moves further away
        }
        majorAt += majorStep;
        remainder += twiceMinor;
        if (remainder >= twiceMajor) {
            remainder -= twiceMajor;
            ++k;
        }
    }
}

void PixelRaster::Polyline(const CPoint* points, int count, std::uint32_t value) {
    if (count < 2) {
        return;
    }
    bool fromInside = Inside(points[0]);
    for (int i = 1; i < count; ++i) {
        const CPoint from = points[i - 1];
        const CPoint to = points[i];
        const bool toInside = Inside(to);
        if (fromInside && toInside) {
            // Within the box the differences fit in an int.
            const int stepX = to.x - from.x;
            const int stepY = to.y - from.y;
            if (stepX >= -1 && stepX <= 1 && stepY >= -1 && stepY <= 1) {
                if (stepX != 0 || stepY != 0) {
                    *At(from.x, from.y) = value;
                }
            } else {
                StepInside(from, to, value);
            }
        } else {
            Line(from, to, value);
        }
        fromInside = toInside;
    }
}

// A line whose ends both lie in the clip box: stepped pixel by pixel, every pixel inside.
void PixelRaster::StepInside(CPoint from, CPoint to, std::uint32_t value) {
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const long long sy = from.y < to.y ? stride : -stride;
    int error = dx + dy;
    int x = from.x;
    int y = from.y;
    std::uint32_t* at = At(from.x, from.y);
    while (x != to.x || y != to.y) {
        *at = value;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
            at += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy > 0 ? 1 : -1;
            at += sy;
        }
    }
}

void PixelRaster::Span(long long first, long long last, long long y, std::uint32_t value) {
    if (y < clip.top || y >= clip.bottom) {
        return;
    }
    first = std::max<long long>(first, clip.left);
    last = std::min<long long>(last, clip.right - 1);
    if (first > last) {
        return;
    }
    std::fill(At(first, y), At(last, y) + 1, value);
}

// Row y's interior runs between pairs of the crossings of its edges with the row, each edge
// taken over [its lower y, its upper y) so that a corner is crossed once; a pixel whose own point
// lies on a crossing belongs to the interior.
void PixelRaster::Polygon(const CPoint* points, int count, const std::uint32_t* fill,
                          const std::uint32_t* outline) {
    if (points == nullptr || count < 2) {
        return;
    }
    if (outline != nullptr && count <= kSmallPolygonCorners) {
        CPoint pixels[2 * kSmallPolygonCorners + 1];
        bool middleInside = false;
        const int outlineCount = SmallPolygonPixels(points, count, pixels, &middleInside);
        if (outlineCount >= 0) {
            if (middleInside && fill != nullptr) {
                Put(pixels[outlineCount].x, pixels[outlineCount].y, *fill);
            }
            for (int i = 0; i < outlineCount; ++i) {
                Put(pixels[i].x, pixels[i].y, *outline);
            }
            return;
        }
    }
    if (fill != nullptr && count >= 3) {
        long long top = points[0].y;
        long long bottom = points[0].y;
        for (int i = 1; i < count; ++i) {
            top = std::min<long long>(top, points[i].y);
            bottom = std::max<long long>(bottom, points[i].y);
        }
        top = std::max<long long>(top, clip.top);
        bottom = std::min<long long>(bottom, clip.bottom - 1);
        // The edges that are not horizontal, each over the rows [low, high) it crosses, with
        // its x on row low and its change of x per row; a polygon of a few corners keeps them
        // and its row's crossings on the stack.
        struct Edge {
            long long low, high;
            double x, slope;
        };
        constexpr int kFewCorners = 16;
        Edge fewEdges[kFewCorners];
        double fewCrossings[kFewCorners];
        std::vector<Edge> manyEdges;
        if (count > kFewCorners) {
            manyEdges.resize(static_cast<std::size_t>(count));
            crossings.resize(static_cast<std::size_t>(count));
        }
        Edge* edges = count > kFewCorners ? manyEdges.data() : fewEdges;
        double* found = count > kFewCorners ? crossings.data() : fewCrossings;
        int edgeCount = 0;
        for (int i = 0; i < count; ++i) {
            const CPoint a = points[i];
            const CPoint b = points[i + 1 < count ? i + 1 : 0];
            if (a.y == b.y) {
                continue;
            }
            const CPoint& lower = a.y < b.y ? a : b;
            const CPoint& upper = a.y < b.y ? b : a;
            const double rise = static_cast<double>(upper.y) - lower.y;
            edges[edgeCount++] = {lower.y, upper.y, static_cast<double>(lower.x),
                                  (static_cast<double>(upper.x) - lower.x) / rise};
        }
        for (long long y = top; y <= bottom; ++y) {
            int n = 0;
            for (int i = 0; i < edgeCount; ++i) {
                const Edge& edge = edges[i];
                if (y < edge.low || y >= edge.high) {
                    continue;
                }
                const double x = edge.x + static_cast<double>(y - edge.low) * edge.slope;
                int at = n++;
                for (; at > 0 && found[at - 1] > x; --at) {
                    found[at] = found[at - 1];
                }
                found[at] = x;
            }
            for (int i = 0; i + 1 < n; i += 2) {
                const double from = std::max(std::ceil(found[i]), static_cast<double>(clip.left));
                const double to =
                    std::min(std::floor(found[i + 1]), static_cast<double>(clip.right - 1));
                if (from <= to) {
                    Span(static_cast<long long>(from), static_cast<long long>(to), y, *fill);
                }
            }
        }
    }
    if (outline != nullptr) {
        for (int i = 0; i < count; ++i) {
            Line(points[i], points[(i + 1) % count], *outline);
        }
    }
}

void PixelRaster::Rectangle(int left, int top, int right, int bottom, const std::uint32_t* fill,
                            const std::uint32_t* outline) {
    if (right - left < 1 || bottom - top < 1) {
        return;
    }
    const long long lastX = static_cast<long long>(right) - 1;
    const long long lastY = static_cast<long long>(bottom) - 1;
    if (fill != nullptr) {
        for (long long y = std::max<long long>(top, clip.top);
             y <= std::min<long long>(lastY, clip.bottom - 1); ++y) {
            Span(left, lastX, y, *fill);
        }
    }
    if (outline != nullptr) {
        Span(left, lastX, top, *outline);
        Span(left, lastX, lastY, *outline);
        for (long long y = std::max<long long>(top, clip.top);
             y <= std::min<long long>(lastY, clip.bottom - 1); ++y) {
            Put(left, y, *outline);
            Put(lastX, y, *outline);
        }
    }
}

template <typename ValueOf>
void PixelRaster::EachPixel(const CPoint* points, int count, const ValueOf& valueOf) {
    // A point lies in the clip box when its offsets from the box's corner, taken as unsigned,
    // are below the box's size: one comparison for each axis.
    const auto width = static_cast<std::uint32_t>(clip.right - clip.left);
    const auto height = static_cast<std::uint32_t>(clip.bottom - clip.top);
    for (int i = 0; i < count; ++i) {
        const auto x =
            static_cast<std::uint32_t>(points[i].x) - static_cast<std::uint32_t>(clip.left);
        const auto y =
            static_cast<std::uint32_t>(points[i].y) - static_cast<std::uint32_t>(clip.top);
        if (x < width && y < height) {
            *At(points[i].x, points[i].y) = valueOf(i);
        }
    }
}

void PixelRaster::Pixels(const CPoint* points, int count, std::uint32_t value) {
    EachPixel(points, count, [value](int) { return value; });
}

void PixelRaster::Pixels(const CPoint* points, const std::uint32_t* values, int count) {
    EachPixel(points, count, [values](int i) { return values[i]; });
}

void PixelRaster::Squares(const CPoint* points, const std::uint32_t* values, std::uint32_t value,
                          int count, int side) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t v = values != nullptr ? values[i] : value;
        const long long left = std::max<long long>(points[i].x, clip.left);
        const long long right =
            std::min<long long>(static_cast<long long>(points[i].x) + side, clip.right);
        const long long top = std::max<long long>(points[i].y, clip.top);
        const long long bottom =
            std::min<long long>(static_cast<long long>(points[i].y) + side, clip.bottom);
        for (long long y = top; y < bottom; ++y) {
            if (left < right) {
                std::fill(At(left, y), At(right - 1, y) + 1, v);
            }
        }
    }
}
