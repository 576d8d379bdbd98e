#include "fractals/figure_measures.h"

#include "fractals/draw_fractal.h"
#include "fractals/grid_generator.h"
#include "fractals/kinds.h"
#include "platform/cdc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <thread>
#include <unordered_map>

namespace {

// The figure is drawn exactly on a large device, its line 2^20 pixels long in the middle of a
// square of 2^22, so that rounding to whole device pixels moves a deep piece by a small share of
// its size and no part of a model that reaches far from its line falls off the device.
constexpr double kMeasuredLine = 1048576.0;
constexpr int kMeasuredDevice = 4194304;
// The smallest piece measured, in device pixels: below it, rounding to whole pixels would
// change the pieces' shapes.
constexpr double kSmallestMeasuredPiece = 4.0;
// The smallest box against the deepest pieces' size: boxes go down to the pieces' own size.
constexpr double kBoxOverPiece = 1.0;

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// Records every segment and polygon drawn, as runs of device points; text and pixels are no
// part of the figure.
class GeometryDC : public CDC {
public:
    GeometryDC() { SetClipBox({0, 0, kMeasuredDevice, kMeasuredDevice}); }

    struct Piece {
        std::uint32_t first = 0; // into points
        std::uint32_t count = 0;
    };
    std::vector<CPoint> points;
    std::vector<Piece> pieces;

protected:
    void DrawLine(CPoint from, CPoint to, const PenAttributes&) override { Add({from, to}); }
    void DrawPolyline(const CPoint* run, int count, const PenAttributes&) override {
        for (int i = 1; i < count; ++i) {
            Add({run[i - 1], run[i]});
        }
    }
    void DrawPolygon(const CPoint* run, int count, const PenAttributes&,
                     const BrushAttributes&) override {
        band.reset();
        const std::uint32_t first = static_cast<std::uint32_t>(points.size());
        points.insert(points.end(), run, run + count);
        pieces.push_back({first, static_cast<std::uint32_t>(count)});
    }
    void DrawRectangle(Box box, const PenAttributes& pen, const BrushAttributes& brush) override {
        const CPoint corners[4] = {{box.left, box.top},
                                   {box.right, box.top},
                                   {box.right, box.bottom},
                                   {box.left, box.bottom}};
        DrawPolygon(corners, 4, pen, brush);
    }
    void DrawEllipse(Box, const PenAttributes&, const BrushAttributes&) override {}
    void DrawText(int, int, const std::string&) override {}
    void DrawPixel(int, int, COLORREF) override {}

private:
    // A band filled line by line (a Cantor bar is drawn as one line across it at each pixel):
    // lines of one span, each a pixel on from the last, become one rectangle.
    struct Band {
        bool vertical = false; // lines that run up and down, side by side
        int low = 0, high = 0; // the span every line covers
        int from = 0, to = 0;  // the first line's place and the last's
    };

    void Add(std::initializer_list<CPoint> run) {
        const CPoint a = *run.begin();
        const CPoint b = *(run.begin() + 1);
        const bool vertical = a.x == b.x && a.y != b.y;
        const bool horizontal = a.y == b.y && a.x != b.x;
        if (vertical || horizontal) {
            const int low = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x);
            const int high = vertical ? std::max(a.y, b.y) : std::max(a.x, b.x);
            const int place = vertical ? a.x : a.y;
            if (band && band->vertical == vertical && band->low == low && band->high == high &&
                place == band->to + 1) {
                band->to = place;
                // The band's piece is the last one: its points are put anew as a rectangle.
                points.resize(pieces.back().first);
                if (vertical) {
                    points.insert(points.end(),
                                  {CPoint{band->from, low}, CPoint{place + 1, low},
                                   CPoint{place + 1, high}, CPoint{band->from, high}});
                } else {
                    points.insert(points.end(), {CPoint{low, band->from}, CPoint{high, band->from},
                                                 CPoint{high, place + 1}, CPoint{low, place + 1}});
                }
                pieces.back().count = 4;
                return;
            }
            band = Band{vertical, low, high, place, place};
        } else {
            band.reset();
        }
        const std::uint32_t first = static_cast<std::uint32_t>(points.size());
        points.insert(points.end(), run);
        pieces.push_back({first, static_cast<std::uint32_t>(run.size())});
    }

    std::optional<Band> band;
};

// A piece's points, the same sequence drawn twice giving the same key.
std::uint64_t KeyOf(const GeometryDC& dc, const GeometryDC::Piece& piece) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint32_t i = 0; i < piece.count; ++i) {
        const CPoint& p = dc.points[piece.first + i];
        for (const int v : {p.x, p.y}) {
            hash ^= static_cast<std::uint32_t>(v);
            hash *= 1099511628211ull;
        }
    }
    return hash ^ piece.count;
}

struct PieceShape {
    double size = 0.0;      // a segment's length, a polygon's longest edge
    double thinnest = 0.0;  // a segment's length, a polygon's shortest edge
    double length = 0.0;    // a segment's length
    double area = 0.0;      // a polygon's
    double perimeter = 0.0; // a polygon's
};

PieceShape ShapeOf(const GeometryDC& dc, const GeometryDC::Piece& piece) {
    PieceShape shape;
    const CPoint* p = dc.points.data() + piece.first;
    const auto edge = [](CPoint a, CPoint b) {
        return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
    };
    if (piece.count == 2) {
        shape.size = shape.length = shape.thinnest = edge(p[0], p[1]);
        return shape;
    }
    double twice = 0.0;
    shape.thinnest = std::numeric_limits<double>::infinity();
    for (std::uint32_t i = 0; i < piece.count; ++i) {
        const CPoint a = p[i];
        const CPoint b = p[(i + 1) % piece.count];
        shape.size = std::max(shape.size, edge(a, b));
        shape.perimeter += edge(a, b);
        if (edge(a, b) > 0) {
            shape.thinnest = std::min(shape.thinnest, edge(a, b));
        }
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    shape.area = std::abs(twice) / 2.0;
    return shape;
}

// The scene drawn exactly at the depth on the measuring device.
FractalInputs MeasuringInputs(const FractalScene& scene, int depth,
                              const std::atomic<bool>* cancel) {
    FractalInputs inputs;
    inputs.scene.typeKey = scene.typeKey;
    inputs.scene.model = scene.model;
    inputs.scene.depth = depth;
    // The line along the kind's own direction, which only its length and place change.
    const FractalKind* kind = FindKindByKey(scene.typeKey);
    const Line own = kind != nullptr ? kind->canvasLine : Line{0, 0, 1, 0};
    const double dx = own.endX - own.startX;
    const double dy = own.endY - own.startY;
    const double length = std::hypot(dx, dy) > 0 ? std::hypot(dx, dy) : 1.0;
    const double half = kMeasuredLine / 2.0;
    const double middle = kMeasuredDevice / 2.0;
    const auto at = [](double v) { return static_cast<int>(std::lround(v)); };
    inputs.scene.line = {at(middle - half * dx / length), at(middle - half * dy / length),
                         at(middle + half * dx / length), at(middle + half * dy / length)};
    inputs.windowWidth = kMeasuredDevice + kCanvasInset;
    inputs.windowHeight = kMeasuredDevice + kCanvasInset;
    inputs.exact = true;
    inputs.drawLabels = false;
    inputs.workBudget = 16 * kMostMeasuredPieces;
    inputs.cancel = cancel;
    return inputs;
}

double LineLength(const FractalInputs& inputs) {
    const Line& line = inputs.scene.line;
    return std::hypot(static_cast<double>(line.endX) - line.startX,
                      static_cast<double>(line.endY) - line.startY);
}

// --- box counting -------------------------------------------------------------------------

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
bool PolygonMeetsBox(const std::vector<Point>& polygon, double left, double bottom, double side) {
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

void PolygonCells(const std::vector<Point>& polygon, const Grid& grid,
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
                        const std::atomic<bool>* cancel) {
    BoxDimension result;
    if (pieces.empty() || !(largest > 0) || !(smallest > 0)) {
        result.reason = "nothing to count";
        return result;
    }
    int finest = 0;
    while (finest < 30 && largest / std::ldexp(1.0, finest + 1) >= smallest) {
        ++finest;
    }
    const double finestSize = largest / std::ldexp(1.0, finest);
    double left = std::numeric_limits<double>::infinity(), bottom = left;
    for (const MeasuredPiece& piece : pieces) {
        for (const Point& p : piece.points) {
            left = std::min(left, p.first);
            bottom = std::min(bottom, p.second);
        }
    }
    // A few placements of the grid, shifted by fractions of the largest box that no halving
    // brings back into line.
    constexpr std::array<Point, 4> kShifts = {
        {{0.0, 0.0}, {0.381966, 0.618034}, {0.618034, 0.236068}, {0.236068, 0.381966}}};
    // Each placement counts on a thread of its own; the least count of each size is kept.
    std::vector<std::vector<long long>> counts(kShifts.size());
    std::atomic<bool> stopped{false};
    const auto place = [&](std::size_t p) {
        const Point& shift = kShifts[p];
        const Grid grid{left - (1.0 + shift.first) * largest,
                        bottom - (1.0 + shift.second) * largest, finestSize};
        std::vector<std::uint64_t> cells;
        for (const MeasuredPiece& piece : pieces) {
            if (Cancelled(cancel)) {
                stopped = true;
                return;
            }
            if (piece.points.size() == 2) {
                SegmentCells(piece.points[0], piece.points[1], grid, cells);
            } else if (piece.points.size() > 2) {
                PolygonCells(piece.points, grid, cells);
            }
        }
        std::vector<long long>& found = counts[p];
        found.assign(static_cast<std::size_t>(finest) + 1, 0);
        // Sorted once: each larger size's cells are the smaller's shifted, still in order.
        std::sort(cells.begin(), cells.end());
        for (int level = finest; level >= 0; --level) {
            cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
            found[static_cast<std::size_t>(level)] = static_cast<long long>(cells.size());
            for (std::uint64_t& cell : cells) {
                cell >>= 2;
            }
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t p = 1; p < kShifts.size(); ++p) {
        threads.emplace_back(place, p);
    }
    place(0);
    for (std::thread& thread : threads) {
        thread.join();
    }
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

FigureMeasures MeasureFigure(const FractalScene& scene, double linePixels,
                             const std::atomic<bool>* cancel, long long mostPieces) {
    FigureMeasures result;
    const FractalKind* kind = FindKindByKey(scene.typeKey);
    if (kind == nullptr) {
        result.similarity.reason = "no kind";
        return result;
    }
    CustomModel defaultModel;
    kind->loadDefaultModel(defaultModel);
    const CustomModel& model = scene.model ? *scene.model : defaultModel;
    const ModelPieces modelPieces = kind->piecesOf(model);
    result.similarity = DimensionOf(modelPieces);
    // The formulas' factors per level, where the model's dimension holds.
    // Not a number where there is none.
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    double lengthFactor = kNone, areaFactor = kNone, perimeterFactor = kNone;
    if (result.similarity.value) {
        const auto length = [](const ModelSegment& s) {
            return std::hypot(static_cast<double>(s.end.x) - s.start.x,
                              static_cast<double>(s.end.y) - s.start.y);
        };
        const double base = length(modelPieces.base);
        double sum = 0.0, squares = 0.0;
        for (const ModelSegment& piece : modelPieces.kept) {
            const double r = length(piece) / base;
            sum += r;
            squares += r * r;
        }
        lengthFactor = sum;
        perimeterFactor = sum;
        areaFactor = squares;
    } else if (kind->modelShape == ModelShape::Grid) {
        const GridModel grid = GridModel::Of(model.flags);
        if (grid.columns != grid.rows) {
            result.similarity.reason = "the grid is self-affine, so it has no similarity dimension";
            result.selfAffine = GridBoxDimension(model.flags);
        }
        int kept = 0;
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                kept += GridModel::Kept(model.flags, grid.columns, column, row) ? 1 : 0;
            }
        }
        areaFactor = static_cast<double>(kept) / (grid.columns * grid.rows);
    }

    const int deepest = std::min(DrawnDepth(scene), kMostMeasuredLevels - 1);
    std::unordered_map<std::uint64_t, int> above; // the pieces of the depth above, by key
    double levelZeroLength = 0.0, levelZeroArea = 0.0, levelZeroPerimeter = 0.0;
    std::vector<MeasuredPiece> deepestPieces;
    double deepestSize = 0.0;
    std::vector<long long> drawnCounts; // what each depth drew, every piece of it
    bool belowAPixel = false;
    std::vector<double> thinnest; // each level's thinnest piece, in device pixels
    for (int level = 0; level <= deepest; ++level) {
        // The next level's pieces would be too small to measure on the device: each level
        // shrinks as the last did.
        if (thinnest.size() >= 2) {
            const double last = thinnest.back();
            const double before = thinnest[thinnest.size() - 2];
            if (before > 0 && last * (last / before) < kSmallestMeasuredPiece) {
                break;
            }
        }
        // The next level would have too many pieces to count: each level grows as the last did.
        if (drawnCounts.size() >= 2) {
            const double last = static_cast<double>(drawnCounts.back());
            const double before =
                static_cast<double>(std::max<long long>(1, drawnCounts[drawnCounts.size() - 2]));
            if (last * std::max(last / before, 1.0) > static_cast<double>(mostPieces)) {
                break;
            }
        }
        GeometryDC dc;
        const FractalInputs inputs = MeasuringInputs(scene, level, cancel);
        const FractalDrawn drawn = DrawFractal(dc, inputs);
        if (drawn.cancelled || Cancelled(cancel)) {
            result.cancelled = true;
            return result;
        }
        if (drawn.budgetReached || dc.pieces.size() > static_cast<std::size_t>(mostPieces)) {
            break;
        }
        const double line = LineLength(inputs);
        LevelMeasure measure;
        measure.level = level;
        measure.smallestScale = std::numeric_limits<double>::infinity();
        double thinnestHere = std::numeric_limits<double>::infinity();
        double length = 0.0, area = 0.0, perimeter = 0.0;
        std::unordered_map<std::uint64_t, int> here;
        here.reserve(dc.pieces.size());
        std::vector<MeasuredPiece> fresh;
        for (const GeometryDC::Piece& piece : dc.pieces) {
            const PieceShape shape = ShapeOf(dc, piece);
            const std::uint64_t key = KeyOf(dc, piece);
            ++here[key];
            const auto found = above.find(key);
            if (found != above.end() && found->second > 0) {
                --found->second; // drawn at a level above already
                continue;
            }
            ++measure.pieces;
            thinnestHere = std::min(thinnestHere, shape.thinnest);
            length += shape.length;
            area += shape.area;
            perimeter += shape.perimeter;
            measure.smallestScale = std::min(measure.smallestScale, shape.size / line);
            measure.largestScale = std::max(measure.largestScale, shape.size / line);
            MeasuredPiece kept;
            for (std::uint32_t i = 0; i < piece.count; ++i) {
                const CPoint& p = dc.points[piece.first + i];
                kept.points.emplace_back(static_cast<double>(p.x), static_cast<double>(p.y));
            }
            fresh.push_back(std::move(kept));
        }
        if (measure.pieces == 0) {
            measure.smallestScale = 0.0;
        }
        if (level == 0) {
            levelZeroLength = length;
            levelZeroArea = area;
            levelZeroPerimeter = perimeter;
        }
        if (levelZeroPerimeter > 0) {
            measure.perimeter = perimeter / levelZeroPerimeter;
        }
        if (levelZeroLength > 0) {
            measure.length = length / levelZeroLength;
        }
        if (levelZeroArea > 0) {
            measure.area = area / levelZeroArea;
        }
        // A formula stands beside the counts where the figure follows it from level 0 to level
        // 1 (a Cantor bar keeps its height, so its area goes as its length, not its square).
        if (level == 1) {
            const auto follows = [](const std::optional<double>& counted, double factor) {
                return counted && std::abs(*counted - factor) <= 5e-3 * factor;
            };
            if (!follows(measure.length, lengthFactor)) {
                lengthFactor = kNone;
            }
            if (!follows(measure.area, areaFactor)) {
                areaFactor = kNone;
            }
            if (!follows(measure.perimeter, perimeterFactor)) {
                perimeterFactor = kNone;
            }
            for (LevelMeasure& above : result.levels) {
                if (!std::isnan(lengthFactor) && above.length) {
                    above.lengthFormula = 1.0;
                }
                if (!std::isnan(areaFactor) && above.area) {
                    above.areaFormula = 1.0;
                }
                if (!std::isnan(perimeterFactor) && above.perimeter) {
                    above.perimeterFormula = 1.0;
                }
            }
        }
        if (level >= 1 && !std::isnan(lengthFactor) && measure.length) {
            measure.lengthFormula = std::pow(lengthFactor, level);
        }
        if (level >= 1 && !std::isnan(areaFactor) && measure.area) {
            measure.areaFormula = std::pow(areaFactor, level);
        }
        if (level >= 1 && !std::isnan(perimeterFactor) && measure.perimeter) {
            measure.perimeterFormula = std::pow(perimeterFactor, level);
        }
        drawnCounts.push_back(static_cast<long long>(dc.pieces.size()));
        thinnest.push_back(measure.pieces > 0 ? thinnestHere : 0.0);
        above = std::move(here);
        result.levels.push_back(measure);
        result.deepestLevel = level;
        deepestPieces = std::move(fresh);
        deepestSize = measure.largestScale * line;
        // The table ends below a pixel of the window, where deeper levels add nothing a user
        // sees; the boxes are counted on the deepest level drawn.
        if (!belowAPixel) {
            result.tableLevels = level + 1;
        }
        belowAPixel = belowAPixel || (linePixels > 0 && measure.largestScale * linePixels < 1.0);
    }
    // Boxes from the line's length down to twice the deepest pieces' size.
    result.box = CountBoxes(deepestPieces, kMeasuredLine, kBoxOverPiece * deepestSize, cancel);
    if (result.box.reason == "cancelled") {
        result.cancelled = true;
    }
    return result;
}

std::string MeasureNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string MeasuresCsv(const FigureMeasures& measures) {
    std::string csv = "level,pieces,scale,length,area\n";
    for (int row = 0; row < measures.tableLevels; ++row) {
        const LevelMeasure& level = measures.levels[static_cast<std::size_t>(row)];
        csv += std::to_string(level.level) + ',' + std::to_string(level.pieces) + ',';
        // Pieces that shrink alike: their sizes differ by no more than the device's roundings.
        const bool alike = level.largestScale <= level.smallestScale * (1.0 + 1e-3);
        csv += alike
                   ? MeasureNumber(level.largestScale)
                   : MeasureNumber(level.smallestScale) + ".." + MeasureNumber(level.largestScale);
        csv += ',';
        csv += level.length ? MeasureNumber(*level.length) : std::string();
        csv += ',';
        csv += level.area ? MeasureNumber(*level.area) : std::string();
        csv += '\n';
    }
    return csv;
}

std::string MeasuresSummary(const FigureMeasures& measures) {
    char line[128];
    std::string text;
    if (measures.similarity.value) {
        std::snprintf(line, sizeof line, "similarity_dimension=%.4f\n", *measures.similarity.value);
        text += line;
    } else {
        text += "similarity_dimension=none reason=" + measures.similarity.reason + '\n';
    }
    if (measures.selfAffine) {
        std::snprintf(line, sizeof line, "bedford_mcmullen_dimension=%.4f\n", *measures.selfAffine);
        text += line;
    }
    const BoxDimension& box = measures.box;
    if (box.value) {
        std::snprintf(line, sizeof line, "box_dimension=%.4f r2=%.5f sizes=%d\n", *box.value,
                      box.r2, box.last - box.first + 1);
        text += line;
    } else {
        text += "box_dimension=none reason=" + box.reason + '\n';
    }
    return text;
}
