#include "fractals/model_dimension.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Point = std::complex<double>;

// Pieces no larger than this share of the whole, or smaller than the whole by less, count as
// points or as the whole.
constexpr double kNegligible = 1e-9;
// The attractor is followed down until it has about this many points.
constexpr std::size_t kMostPoints = 40'000;
// The grid the pieces' points are laid on to find overlaps, cells each way.
constexpr int kGridCells = 160;
// Each piece is shrunk towards its middle by this share first, so that pieces that only touch
// (at a corner, or along an edge as the carpet's cells do) come apart.
constexpr double kShrink = 0.03;
// Pieces overlap when more than this share of the cells they fill is filled by two of them.
constexpr double kOverlapShare = 0.02;

// A curve is followed down until it has about this many segments, and the pairs of them that
// share a cell of a grid as large as their median length are compared, at most this many times
// (a model of very unequal pieces can crowd a cell; the point test is used for it).
constexpr std::size_t kMostCurveSegments = 60'000;
constexpr std::size_t kMostCellEntries = 2'000'000;
constexpr std::size_t kMostPairsCompared = 30'000'000;
// Two segments cross where each meets the other further than this share of its length from its
// ends; they run along each other where they are this parallel and this close, over more than
// that share. A model's points are floats, so a copy laid some levels down sits off its exact
// place by about 1e-4 of its own length: a curve that only touches itself at its corners must not
// read as crossing there.
constexpr double kCrossingAwayFromEnds = 0.01;
constexpr double kParallel = 1e-3;

Point Of(const ModelPoint& p) {
    return {p.x, p.y};
}

// The map of a piece: the whole model laid onto the piece's segment.
struct PieceMap {
    Point start, baseStart, factor;
    bool mirrored;
    Point operator()(Point z) const {
        const Point w = mirrored ? std::conj(z) : z;
        return start + factor * (w - baseStart);
    }
};

PieceMap MapOf(const ModelSegment& base, const ModelSegment& piece) {
    Point baseStart = Of(base.start);
    Point baseEnd = Of(base.end);
    if (piece.mirrored) {
        baseStart = std::conj(baseStart);
        baseEnd = std::conj(baseEnd);
    }
    return {Of(piece.start), baseStart, (Of(piece.end) - Of(piece.start)) / (baseEnd - baseStart),
            piece.mirrored};
}

// Whether the pieces' parts of the figure overlap: the figure is followed a few levels down from
// the segments' ends, each piece's points are laid on a grid, and the cells two pieces fill are
// counted.
bool PiecesOverlap(const ModelPieces& model, const std::vector<PieceMap>& maps) {
    std::vector<Point> points{Of(model.base.start), Of(model.base.end)};
    for (const ModelSegment& piece : model.kept) {
        points.push_back(Of(piece.start));
        points.push_back(Of(piece.end));
    }
    while (points.size() * maps.size() * maps.size() <= kMostPoints) {
        std::vector<Point> next;
        next.reserve(points.size() * maps.size());
        for (const PieceMap& map : maps) {
            for (const Point& p : points) {
                next.push_back(map(p));
            }
        }
        points = std::move(next);
    }
    std::vector<std::vector<Point>> parts;
    double left = HUGE_VAL, right = -HUGE_VAL, bottom = HUGE_VAL, top = -HUGE_VAL;
    for (const PieceMap& map : maps) {
        std::vector<Point> part;
        part.reserve(points.size());
        Point middle = 0.0;
        for (const Point& p : points) {
            part.push_back(map(p));
            middle += part.back();
        }
        middle /= static_cast<double>(part.size());
        for (Point& p : part) {
            p = middle + (p - middle) * (1.0 - kShrink);
            left = std::min(left, p.real());
            right = std::max(right, p.real());
            bottom = std::min(bottom, p.imag());
            top = std::max(top, p.imag());
        }
        parts.push_back(std::move(part));
    }
    const double side = std::max(right - left, top - bottom);
    if (!(side > 0.0) || !std::isfinite(side)) {
        return false;
    }
    const double cell = side / kGridCells;
    // For each cell: the first piece that filled it, and whether a second one did.
    std::vector<int> owner(static_cast<std::size_t>(kGridCells + 1) * (kGridCells + 1), -1);
    std::vector<bool> shared(owner.size(), false);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (const Point& p : parts[i]) {
            const auto column = static_cast<std::size_t>((p.real() - left) / cell);
            const auto row = static_cast<std::size_t>((p.imag() - bottom) / cell);
            const std::size_t at = std::min<std::size_t>(row, kGridCells) * (kGridCells + 1) +
                                   std::min<std::size_t>(column, kGridCells);
            if (owner[at] < 0) {
                owner[at] = static_cast<int>(i);
            } else if (owner[at] != static_cast<int>(i)) {
                shared[at] = true;
            }
        }
    }
    const auto filled = std::count_if(owner.begin(), owner.end(), [](int o) { return o >= 0; });
    const auto twice = std::count(shared.begin(), shared.end(), true);
    return static_cast<double>(twice) > kOverlapShare * static_cast<double>(filled);
}

double Cross(Point a, Point b) {
    return a.real() * b.imag() - a.imag() * b.real();
}

double Dot(Point a, Point b) {
    return a.real() * b.real() + a.imag() * b.imag();
}

using Segment = std::pair<Point, Point>;

// Whether two segments cross, or run along each other; meeting at an end is neither.
bool SegmentsOverlap(const Segment& p, const Segment& q) {
    const Point u = p.second - p.first;
    const Point v = q.second - q.first;
    const double lu = std::abs(u);
    const double lv = std::abs(v);
    if (!(lu > 0.0) || !(lv > 0.0)) {
        return false;
    }
    const double shorter = std::min(lu, lv);
    const double turn = Cross(u, v);
    if (std::abs(turn) <= kParallel * lu * lv) {
        // Parallel: along each other where q lies on p's line and their spans share a part.
        const double off = std::max(std::abs(Cross(u, q.first - p.first)),
                                    std::abs(Cross(u, q.second - p.first))) /
                           lu;
        if (off > kParallel * shorter) {
            return false;
        }
        const double from = Dot(q.first - p.first, u) / lu;
        const double to = Dot(q.second - p.first, u) / lu;
        const double shared = std::min(lu, std::max(from, to)) - std::max(0.0, std::min(from, to));
        return shared > kCrossingAwayFromEnds * shorter;
    }
    // Where the lines meet, as shares of each segment.
    const Point w = q.first - p.first;
    const double t = Cross(w, v) / turn;
    const double s = Cross(w, u) / turn;
    const auto inside = [](double share) {
        return share > kCrossingAwayFromEnds && share < 1.0 - kCrossingAwayFromEnds;
    };
    return inside(t) && inside(s);
}

// Whether a curve's pieces overlap: the curve is followed a few levels down, and any two of its
// segments that cross or run along each other say so. Nothing where the comparing would cost too
// much.
std::optional<bool> CurveRunsOverItself(const ModelPieces& model,
                                        const std::vector<PieceMap>& maps) {
    std::vector<Segment> segments{{Of(model.base.start), Of(model.base.end)}};
    do {
        std::vector<Segment> next;
        next.reserve(segments.size() * maps.size());
        for (const PieceMap& map : maps) {
            for (const Segment& segment : segments) {
                next.emplace_back(map(segment.first), map(segment.second));
            }
        }
        segments = std::move(next);
    } while (segments.size() * maps.size() <= kMostCurveSegments);
    std::vector<double> lengths;
    double left = HUGE_VAL, bottom = HUGE_VAL, right = -HUGE_VAL, top = -HUGE_VAL;
    for (const Segment& segment : segments) {
        lengths.push_back(std::abs(segment.second - segment.first));
        left = std::min({left, segment.first.real(), segment.second.real()});
        bottom = std::min({bottom, segment.first.imag(), segment.second.imag()});
        right = std::max({right, segment.first.real(), segment.second.real()});
        top = std::max({top, segment.first.imag(), segment.second.imag()});
    }
    std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
    const double cell = lengths[lengths.size() / 2];
    // Cells numbered within 32 bits each way (the test below fails for what is not finite).
    constexpr double kMostCells = 1 << 30;
    if (!(cell > 0.0) || !((right - left) / cell < kMostCells) ||
        !((top - bottom) / cell < kMostCells)) {
        return std::nullopt;
    }
    // Each segment in every cell its box reaches, by the cell's number.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;
    for (std::uint32_t i = 0; i < segments.size(); ++i) {
        const Segment& segment = segments[i];
        const auto first = [&](double a, double b, double origin) {
            return static_cast<std::int64_t>(std::floor((std::min(a, b) - origin) / cell));
        };
        const auto last = [&](double a, double b, double origin) {
            return static_cast<std::int64_t>(std::floor((std::max(a, b) - origin) / cell));
        };
        const std::int64_t c0 = first(segment.first.real(), segment.second.real(), left);
        const std::int64_t c1 = last(segment.first.real(), segment.second.real(), left);
        const std::int64_t r0 = first(segment.first.imag(), segment.second.imag(), bottom);
        const std::int64_t r1 = last(segment.first.imag(), segment.second.imag(), bottom);
        if (entries.size() + static_cast<std::size_t>((c1 - c0 + 1) * (r1 - r0 + 1)) >
            kMostCellEntries) {
            return std::nullopt;
        }
        for (std::int64_t c = c0; c <= c1; ++c) {
            for (std::int64_t r = r0; r <= r1; ++r) {
                entries.emplace_back(
                    (static_cast<std::uint64_t>(c) << 32) | static_cast<std::uint32_t>(r), i);
            }
        }
    }
    std::sort(entries.begin(), entries.end());
    std::size_t compared = 0;
    for (std::size_t from = 0; from < entries.size();) {
        std::size_t to = from;
        while (to < entries.size() && entries[to].first == entries[from].first) {
            ++to;
        }
        for (std::size_t i = from; i < to; ++i) {
            for (std::size_t j = i + 1; j < to; ++j) {
                if (++compared > kMostPairsCompared) {
                    return std::nullopt;
                }
                if (SegmentsOverlap(segments[entries[i].second], segments[entries[j].second])) {
                    return true;
                }
            }
        }
        from = to;
    }
    return false;
}

} // namespace

ModelDimension DimensionOf(const ModelPieces& model) {
    const double baseLength = std::abs(Of(model.base.end) - Of(model.base.start));
    if (!(baseLength > kNegligible) || !std::isfinite(baseLength)) {
        return {std::nullopt, "the model's base has no length"};
    }
    if (model.kept.empty()) {
        return {std::nullopt, "nothing is kept"};
    }
    std::vector<double> ratios;
    std::vector<PieceMap> maps;
    for (const ModelSegment& piece : model.kept) {
        const double ratio = std::abs(Of(piece.end) - Of(piece.start)) / baseLength;
        if (!std::isfinite(ratio)) {
            return {std::nullopt, "a piece has no finite size"};
        }
        if (ratio <= kNegligible) {
            continue; // a point: it adds nothing
        }
        if (ratio >= 1.0 - kNegligible) {
            return {std::nullopt, "a piece is as large as the whole, so the figure never shrinks"};
        }
        ratios.push_back(ratio);
        maps.push_back(MapOf(model.base, piece));
    }
    if (ratios.size() <= 1) {
        return {0.0, {}};
    }
    // The sum of r^D falls as D grows, from the number of pieces at D = 0.
    const auto excess = [&ratios](double d) {
        double sum = 0.0;
        for (const double r : ratios) {
            sum += std::pow(r, d);
        }
        return sum - 1.0;
    };
    double low = 0.0;
    double high = 1.0;
    while (excess(high) > 0.0 && high < 1e6) {
        low = high;
        high *= 2.0;
    }
    for (int i = 0; i < 100; ++i) {
        const double middle = (low + high) / 2.0;
        (excess(middle) > 0.0 ? low : high) = middle;
    }
    const double dimension = (low + high) / 2.0;
    // A curve's pieces are judged by its segments; other figures' by the cells their points fill.
    std::optional<bool> overlap;
    if (model.curve) {
        overlap = CurveRunsOverItself(model, maps);
    }
    if (dimension > model.room + 1e-6 || (overlap ? *overlap : PiecesOverlap(model, maps))) {
        return {std::nullopt, "the pieces overlap, so the formula does not hold"};
    }
    return {dimension, {}};
}

double LargestPieceRatio(const ModelPieces& pieces) {
    const auto length = [](const ModelSegment& s) {
        return std::hypot(static_cast<double>(s.end.x) - s.start.x,
                          static_cast<double>(s.end.y) - s.start.y);
    };
    const double base = length(pieces.base);
    double largest = 0.0;
    for (const ModelSegment& piece : pieces.kept) {
        largest = std::max(largest, length(piece));
    }
    return base > 0.0 && std::isfinite(largest / base) ? largest / base : 0.0;
}
