#include "fractals/model_dimension.h"

#include <algorithm>
#include <cmath>
#include <complex>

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
    if (dimension > model.room + 1e-6 || PiecesOverlap(model, maps)) {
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
