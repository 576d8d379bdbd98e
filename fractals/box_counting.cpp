#include "fractals/box_counting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace {

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

using Point = std::pair<double, double>;

struct Grid {
    double originX = 0.0, originY = 0.0, size = 1.0;
    std::int64_t Column(double x) const {
        return static_cast<std::int64_t>(std::floor((x - originX) / size));
    }
    std::int64_t Row(double y) const {
        return static_cast<std::int64_t>(std::floor((y - originY) / size));
    }
    // The last cell a span ending at v reaches: one that only touches its edge is left out.
    std::int64_t LastColumn(double x, std::int64_t first) const {
        return std::max(first, static_cast<std::int64_t>(std::ceil((x - originX) / size)) - 1);
    }
    std::int64_t LastRow(double y, std::int64_t first) const {
        return std::max(first, static_cast<std::int64_t>(std::ceil((y - originY) / size)) - 1);
    }
};

// A cell as one number in Z order: the bits of its column and row interleaved, so that the
// cell of twice the size holding it is the number shifted right by two, and cells sorted stay
// sorted when halved.
std::uint64_t Spread(std::uint64_t v) {
    v &= 0xffffffffu;
    v = (v | (v << 16)) & 0x0000ffff0000ffffull;
    v = (v | (v << 8)) & 0x00ff00ff00ff00ffull;
    v = (v | (v << 4)) & 0x0f0f0f0f0f0f0f0full;
    v = (v | (v << 2)) & 0x3333333333333333ull;
    v = (v | (v << 1)) & 0x5555555555555555ull;
    return v;
}

std::uint64_t CellKey(std::int64_t column, std::int64_t row) {
    return Spread(static_cast<std::uint64_t>(column)) |
           (Spread(static_cast<std::uint64_t>(row)) << 1);
}

// The cells a segment passes through (a walk from cell to cell along it).
void SegmentCells(Point a, Point b, const Grid& grid, std::vector<std::uint64_t>& cells) {
    std::int64_t column = grid.Column(a.first);
    std::int64_t row = grid.Row(a.second);
    const std::int64_t lastColumn = grid.Column(b.first);
    const std::int64_t lastRow = grid.Row(b.second);
    const double dx = b.first - a.first;
    const double dy = b.second - a.second;
    const int stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int stepY = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const auto boundary = [&](std::int64_t cell, int step, double origin) {
        return origin + static_cast<double>(cell + (step > 0 ? 1 : 0)) * grid.size;
    };
    const double inf = std::numeric_limits<double>::infinity();
    double nextX = stepX != 0 ? (boundary(column, stepX, grid.originX) - a.first) / dx : inf;
    double nextY = stepY != 0 ? (boundary(row, stepY, grid.originY) - a.second) / dy : inf;
    const double deltaX = stepX != 0 ? grid.size / std::abs(dx) : inf;
    const double deltaY = stepY != 0 ? grid.size / std::abs(dy) : inf;
    cells.push_back(CellKey(column, row));
    const std::int64_t steps = std::abs(lastColumn - column) + std::abs(lastRow - row);
    for (std::int64_t i = 0; i < steps; ++i) {
        if (nextX < nextY) {
            column += stepX;
            nextX += deltaX;
        } else {
            row += stepY;
            nextY += deltaY;
        }
        if (std::min(nextX - deltaX, nextY - deltaY) >= 1.0) {
            break; // the segment ends on the boundary it reached
        }
        cells.push_back(CellKey(column, row));
    }
}

// Whether a convex polygon and a box overlap in more than their edges (separating axes: the
// box's two and each edge's normal).
bool PolygonMeetsBox(std::span<const Point> polygon, double left, double bottom, double side) {
    const double right = left + side;
    const double top = bottom + side;
    const double margin = side * 1e-9;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % n];
        const double nx = b.second - a.second;
        const double ny = a.first - b.first;
        if (nx == 0 && ny == 0) {
            continue;
        }
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (const Point& p : polygon) {
            const double v = nx * p.first + ny * p.second;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        double boxLow = std::numeric_limits<double>::infinity();
        double boxHigh = -boxLow;
        for (const Point& corner :
             {Point{left, bottom}, Point{right, bottom}, Point{right, top}, Point{left, top}}) {
            const double v = nx * corner.first + ny * corner.second;
            boxLow = std::min(boxLow, v);
            boxHigh = std::max(boxHigh, v);
        }
        const double scale = std::hypot(nx, ny) * margin;
        if (boxHigh <= low + scale || high <= boxLow + scale) {
            return false;
        }
    }
    return true;
}

void PolygonCells(std::span<const Point> polygon, const Grid& grid,
                  std::vector<std::uint64_t>& cells) {
    double left = polygon[0].first, right = left, bottom = polygon[0].second, top = bottom;
    bool axisAligned = true;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        left = std::min(left, a.first);
        right = std::max(right, a.first);
        bottom = std::min(bottom, a.second);
        top = std::max(top, a.second);
        axisAligned = axisAligned && (a.first == b.first || a.second == b.second);
    }
    const std::int64_t c0 = grid.Column(left);
    const std::int64_t r0 = grid.Row(bottom);
    const std::int64_t c1 = grid.LastColumn(right, c0);
    const std::int64_t r1 = grid.LastRow(top, r0);
    const bool single = c0 == c1 && r0 == r1;
    for (std::int64_t c = c0; c <= c1; ++c) {
        for (std::int64_t r = r0; r <= r1; ++r) {
            if (single || axisAligned ||
                PolygonMeetsBox(polygon, grid.originX + static_cast<double>(c) * grid.size,
                                grid.originY + static_cast<double>(r) * grid.size, grid.size)) {
                cells.push_back(CellKey(c, r));
            }
        }
    }
}

struct Fit {
    double slope = 0.0, intercept = 0.0, r2 = 0.0;
};

Fit LeastSquares(const std::vector<BoxCount>& counts, int first, int last) {
    const int n = last - first + 1;
    double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
    for (int i = first; i <= last; ++i) {
        const double x = std::log2(1.0 / counts[i].size);
        const double y = std::log2(static_cast<double>(counts[i].count));
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        syy += y * y;
    }
    Fit fit;
    const double vx = sxx - sx * sx / n;
    const double vy = syy - sy * sy / n;
    const double cxy = sxy - sx * sy / n;
    if (vx <= 0) {
        return fit;
    }
    fit.slope = cxy / vx;
    fit.intercept = (sy - fit.slope * sx) / n;
    fit.r2 = vy > 0 ? cxy * cxy / (vx * vy) : 1.0;
    return fit;
}

// The fewest sizes a fit is made over, and the straightness a longer part must keep.
constexpr int kFewestFitted = 5;
// Two parts whose R^2 differ by less than this are as straight.
constexpr double kAsStraight = 1e-5;

} // namespace

BoxDimension CountBoxes(const std::vector<MeasuredPiece>& pieces, double largest, double smallest,
                        const std::atomic<bool>* cancel, const RunParts& run) {
    MeasuredPieces list;
    for (const MeasuredPiece& piece : pieces) {
        list.points.insert(list.points.end(), piece.points.begin(), piece.points.end());
        list.ends.push_back(list.points.size());
    }
    return CountBoxes(list, largest, smallest, cancel, run);
}

BoxDimension CountBoxes(const MeasuredPieces& pieces, double largest, double smallest,
                        const std::atomic<bool>* cancel, const RunParts& run) {
    BoxDimension result;
    if (pieces.Count() == 0 || !(largest > 0) || !(smallest > 0)) {
        result.reason = "nothing to count";
        return result;
    }
    int finest = 0;
    while (finest < 30 && largest / std::ldexp(1.0, finest + 1) >= smallest) {
        ++finest;
    }
    const double finestSize = largest / std::ldexp(1.0, finest);
    double left = std::numeric_limits<double>::infinity(), bottom = left;
    for (const Point& p : pieces.points) {
        left = std::min(left, p.first);
        bottom = std::min(bottom, p.second);
    }
    // A few placements of the grid, shifted by fractions of the largest box that no halving
    // brings back into line.
    constexpr std::array<Point, 4> kShifts = {
        {{0.0, 0.0}, {0.381966, 0.618034}, {0.618034, 0.236068}, {0.236068, 0.381966}}};
    // Each placement counts as a part of its own; the least count of each size is kept.
    std::vector<std::vector<long long>> counts(kShifts.size());
    std::atomic<bool> stopped{false};
    const auto place = [&](std::size_t p) {
        const Point& shift = kShifts[p];
        const Grid grid{left - (1.0 + shift.first) * largest,
                        bottom - (1.0 + shift.second) * largest, finestSize};
        std::vector<std::uint64_t> cells;
        // The cells kept unique as they grow, so that millions of pieces in few cells take
        // little room.
        std::size_t uniqueUpTo = 0;
        const auto makeUnique = [&cells, &uniqueUpTo] {
            std::sort(cells.begin(), cells.end());
            cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
            uniqueUpTo = cells.size();
        };
        std::size_t start = 0;
        for (std::size_t k = 0; k < pieces.Count(); ++k) {
            if (k % 4096 == 0 && Cancelled(cancel)) {
                stopped = true;
                return;
            }
            const std::span<const Point> piece(pieces.points.data() + start,
                                               pieces.ends[k] - start);
            start = pieces.ends[k];
            if (piece.size() == 2) {
                SegmentCells(piece[0], piece[1], grid, cells);
            } else if (piece.size() > 2) {
                PolygonCells(piece, grid, cells);
            }
            if (cells.size() > 2 * uniqueUpTo + (1u << 20)) {
                makeUnique();
            }
        }
        std::vector<long long>& found = counts[p];
        found.assign(static_cast<std::size_t>(finest) + 1, 0);
        // Sorted once: each larger size's cells are the smaller's shifted, still in order.
        makeUnique();
        for (int level = finest; level >= 0; --level) {
            cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
            found[static_cast<std::size_t>(level)] = static_cast<long long>(cells.size());
            for (std::uint64_t& cell : cells) {
                cell >>= 2;
            }
        }
    };
    run(static_cast<int>(kShifts.size()), [&place](int p) { place(static_cast<std::size_t>(p)); });
    if (stopped) {
        result.reason = "cancelled";
        return result;
    }
    std::vector<long long> least(static_cast<std::size_t>(finest) + 1,
                                 std::numeric_limits<long long>::max());
    for (const std::vector<long long>& found : counts) {
        for (std::size_t level = 0; level < least.size(); ++level) {
            least[level] = std::min(least[level], found[level]);
        }
    }
    for (int level = 0; level <= finest; ++level) {
        result.counts.push_back({largest / std::ldexp(1.0, level) / largest, least[level]});
    }
    // Sizes relative to the line: the caller's largest is the line's length.
    const int n = static_cast<int>(result.counts.size());
    if (n < 3) {
        result.reason = "too few box sizes between the line and its pieces";
        return result;
    }
    // The straight part: the large boxes hold the whole figure in a few and bend the line, the
    // small ones see it as it is. So the part ends at the smallest box and starts where the
    // line is straightest, over at least kFewestFitted sizes (a longer part where it is as
    // straight).
    const int shortest = std::min(kFewestFitted, n);
    const int bestLast = n - 1;
    std::vector<Fit> fits(static_cast<std::size_t>(n - shortest + 1));
    double straightest = -1.0;
    for (int first = 0; first <= n - shortest; ++first) {
        fits[first] = LeastSquares(result.counts, first, bestLast);
        straightest = std::max(straightest, fits[first].r2);
    }
    int bestFirst = 0;
    while (fits[bestFirst].r2 < straightest - kAsStraight) {
        ++bestFirst;
    }
    const Fit& best = fits[bestFirst];
    result.first = bestFirst;
    result.last = bestLast;
    result.slope = best.slope;
    result.intercept = best.intercept;
    result.r2 = best.r2;
    result.value = best.slope;
    return result;
}
