#include "fractals/figure_measures.h"

#include "fractals/draw_fractal.h"
#include "fractals/kinds.h"
#include "platform/cdc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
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
    // Lines side by side become one band at once, as they would line by line.
    void DrawVerticalLines(int firstX, int lastX, int yTop, int yBottom,
                           const PenAttributes& pen) override {
        if (yTop == yBottom) {
            CDC::DrawVerticalLines(firstX, lastX, yTop, yBottom, pen);
            return;
        }
        Add({CPoint{firstX, yTop}, CPoint{firstX, yBottom}});
        if (lastX > firstX) {
            band->to = lastX;
            PutBandRectangle();
        }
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
                PutBandRectangle();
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

    // The band's piece, the last one, put anew as the rectangle the band's lines fill.
    void PutBandRectangle() {
        Piece& piece = pieces.back();
        points.resize(piece.first + 4);
        CPoint* const corners = points.data() + piece.first;
        const int from = band->from;
        const int past = band->to + 1;
        if (band->vertical) {
            corners[0] = {from, band->low};
            corners[1] = {past, band->low};
            corners[2] = {past, band->high};
            corners[3] = {from, band->high};
        } else {
            corners[0] = {band->low, from};
            corners[1] = {band->high, from};
            corners[2] = {band->high, past};
            corners[3] = {band->low, past};
        }
        piece.count = 4;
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
        const double side = edge(a, b);
        shape.size = std::max(shape.size, side);
        shape.perimeter += side;
        if (side > 0) {
            shape.thinnest = std::min(shape.thinnest, side);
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

// Not a number where a formula has no factor.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The factors by which a level's length, area and perimeter follow from the level above, where
// the model's dimension (or a self-affine grid's area share) gives them.
struct Factors {
    double length = kNone;
    double area = kNone;
    double perimeter = kNone;
};

Factors FactorsOf(const Construction& construction, const ModelPieces& modelPieces,
                  FigureMeasures& result) {
    Factors factors;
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
        factors.length = sum;
        factors.perimeter = sum;
        factors.area = squares;
    } else if (IsSelfAffine(construction)) {
        result.similarity.reason = "the grid is self-affine, so it has no similarity dimension";
        result.selfAffine = SelfAffineDimension(construction);
        factors.area = AreaShare(construction);
    }
    return factors;
}

// Whether the next level would be past measuring, as each level grows as the last did: its
// pieces too small for the device, or too many to count.
bool NextLevelPastMeasuring(const std::vector<double>& thinnest,
                            const std::vector<long long>& drawnCounts, long long mostPieces) {
    if (thinnest.size() >= 2) {
        const double last = thinnest.back();
        const double before = thinnest[thinnest.size() - 2];
        if (before > 0 && last * (last / before) < kSmallestMeasuredPiece) {
            return true;
        }
    }
    if (drawnCounts.size() >= 2) {
        const double last = static_cast<double>(drawnCounts.back());
        const double before =
            static_cast<double>(std::max<long long>(1, drawnCounts[drawnCounts.size() - 2]));
        if (last * std::max(last / before, 1.0) > static_cast<double>(mostPieces)) {
            return true;
        }
    }
    return false;
}

// What a level's drawing adds to the level above: its own pieces (those the level above did not
// draw already, told apart by their keys), their sizes against the line, and their length, area,
// perimeter and thinnest edge.
struct LevelPieces {
    LevelMeasure measure;
    double length = 0.0, area = 0.0, perimeter = 0.0;
    double thinnest = std::numeric_limits<double>::infinity();
    std::vector<std::uint64_t> keys;  // every piece's, sorted
    std::vector<std::uint32_t> fresh; // the indexes of its own pieces
};

LevelPieces CountLevel(const GeometryDC& dc, int level, double line,
                       const std::vector<std::uint64_t>& above) {
    LevelPieces counted;
    LevelMeasure& measure = counted.measure;
    measure.level = level;
    measure.smallestScale = std::numeric_limits<double>::infinity();
    counted.keys.reserve(dc.pieces.size());
    // How many of each run of equal keys above this level has met so far (a key twice for a
    // piece drawn twice).
    std::vector<std::uint32_t> aboveMet(above.size(), 0);
    for (std::uint32_t index = 0; index < dc.pieces.size(); ++index) {
        const GeometryDC::Piece& piece = dc.pieces[index];
        const PieceShape shape = ShapeOf(dc, piece);
        const std::uint64_t key = KeyOf(dc, piece);
        counted.keys.push_back(key);
        const auto [from, to] = std::equal_range(above.begin(), above.end(), key);
        if (from != to) {
            std::uint32_t& met = aboveMet[static_cast<std::size_t>(from - above.begin())];
            if (met < static_cast<std::uint32_t>(to - from)) {
                ++met; // drawn at a level above already
                continue;
            }
        }
        ++measure.pieces;
        counted.thinnest = std::min(counted.thinnest, shape.thinnest);
        counted.length += shape.length;
        counted.area += shape.area;
        counted.perimeter += shape.perimeter;
        measure.smallestScale = std::min(measure.smallestScale, shape.size / line);
        measure.largestScale = std::max(measure.largestScale, shape.size / line);
        counted.fresh.push_back(index);
    }
    if (measure.pieces == 0) {
        measure.smallestScale = 0.0;
        counted.thinnest = 0.0;
    }
    std::sort(counted.keys.begin(), counted.keys.end());
    return counted;
}

// The level's length, area and perimeter against level 0's, and the formulas beside them. A
// formula stands where the figure follows it from level 0 to level 1 (a Cantor bar keeps its
// height, so its area goes as its length, not its square); at level 1 a factor the counts do
// not follow is dropped, and those kept stand at level 0 too.
void SetRatios(LevelMeasure& measure, const LevelPieces& counted, const LevelPieces& levelZero,
               Factors& factors, std::vector<LevelMeasure>& levelsAbove) {
    const auto ratio = [](double value, double zero) {
        return zero > 0 ? std::optional<double>(value / zero) : std::nullopt;
    };
    measure.perimeter = ratio(counted.perimeter, levelZero.perimeter);
    measure.length = ratio(counted.length, levelZero.length);
    measure.area = ratio(counted.area, levelZero.area);
    const int level = measure.level;
    if (level == 1) {
        const auto follows = [](const std::optional<double>& count, double factor) {
            return count && std::abs(*count - factor) <= 5e-3 * factor;
        };
        if (!follows(measure.length, factors.length)) {
            factors.length = kNone;
        }
        if (!follows(measure.area, factors.area)) {
            factors.area = kNone;
        }
        if (!follows(measure.perimeter, factors.perimeter)) {
            factors.perimeter = kNone;
        }
        for (LevelMeasure& above : levelsAbove) {
            if (!std::isnan(factors.length) && above.length) {
                above.lengthFormula = 1.0;
            }
            if (!std::isnan(factors.area) && above.area) {
                above.areaFormula = 1.0;
            }
            if (!std::isnan(factors.perimeter) && above.perimeter) {
                above.perimeterFormula = 1.0;
            }
        }
    }
    if (level >= 1 && !std::isnan(factors.length) && measure.length) {
        measure.lengthFormula = std::pow(factors.length, level);
    }
    if (level >= 1 && !std::isnan(factors.area) && measure.area) {
        measure.areaFormula = std::pow(factors.area, level);
    }
    if (level >= 1 && !std::isnan(factors.perimeter) && measure.perimeter) {
        measure.perimeterFormula = std::pow(factors.perimeter, level);
    }
}

// The own pieces of a level's drawing, as the box counting takes them.
MeasuredPieces OwnPieces(const GeometryDC& dc, const std::vector<std::uint32_t>& fresh) {
    MeasuredPieces pieces;
    pieces.ends.reserve(fresh.size());
    for (const std::uint32_t index : fresh) {
        const GeometryDC::Piece& piece = dc.pieces[index];
        for (std::uint32_t i = 0; i < piece.count; ++i) {
            const CPoint& p = dc.points[piece.first + i];
            pieces.points.emplace_back(static_cast<double>(p.x), static_cast<double>(p.y));
        }
        pieces.ends.push_back(pieces.points.size());
    }
    return pieces;
}

} // namespace

FigureMeasures MeasureFigure(const FractalScene& scene, double linePixels,
                             const std::atomic<bool>* cancel, long long mostPieces,
                             const RunParts& run) {
    FigureMeasures result;
    const FractalKind* kind = FindKindByKey(scene.typeKey);
    if (kind == nullptr) {
        result.similarity.reason = "no kind";
        return result;
    }
    const CustomModel model = ModelOf(scene);
    const Construction construction = kind->levelOf(model);
    const ModelPieces modelPieces = PiecesOf(construction);
    result.similarity = DimensionOf(modelPieces);
    Factors factors = FactorsOf(construction, modelPieces, result);

    const int lastLevel = std::min(DrawnDepth(scene), kMostMeasuredLevels - 1);
    std::vector<std::uint64_t> above; // the keys of the level above's pieces
    LevelPieces levelZero;
    // The deepest level drawn, and which of its pieces are its own.
    std::unique_ptr<GeometryDC> deepestDrawing;
    std::vector<std::uint32_t> deepestFresh;
    double deepestSize = 0.0;
    std::vector<long long> drawnCounts; // what each depth drew, every piece of it
    std::vector<double> thinnest;       // each level's thinnest piece, in device pixels
    bool belowAPixel = false;
    for (int level = 0; level <= lastLevel; ++level) {
        if (NextLevelPastMeasuring(thinnest, drawnCounts, mostPieces)) {
            break;
        }
        auto drawing = std::make_unique<GeometryDC>();
        const FractalInputs inputs = MeasuringInputs(scene, level, cancel);
        const FractalDrawn drawn = DrawFractal(*drawing, inputs);
        if (drawn.cancelled || Cancelled(cancel)) {
            result.cancelled = true;
            return result;
        }
        if (drawn.budgetReached || drawing->pieces.size() > static_cast<std::size_t>(mostPieces)) {
            break;
        }
        const double line = LineLength(inputs);
        LevelPieces counted = CountLevel(*drawing, level, line, above);
        if (level == 0) {
            levelZero = counted;
        }
        LevelMeasure measure = counted.measure;
        SetRatios(measure, counted, levelZero, factors, result.levels);
        drawnCounts.push_back(static_cast<long long>(drawing->pieces.size()));
        thinnest.push_back(counted.thinnest);
        above = std::move(counted.keys);
        result.levels.push_back(measure);
        result.deepestLevel = level;
        deepestDrawing = std::move(drawing);
        deepestFresh = std::move(counted.fresh);
        deepestSize = measure.largestScale * line;
        // The table ends below a pixel of the window, where deeper levels add nothing a user
        // sees; the boxes are counted on the deepest level drawn.
        if (!belowAPixel) {
            result.tableLevels = level + 1;
        }
        belowAPixel = belowAPixel || (linePixels > 0 && measure.largestScale * linePixels < 1.0);
    }
    // The deepest level's own pieces, counted in boxes from the line's length down to their size.
    MeasuredPieces deepestPieces;
    if (deepestDrawing) {
        deepestPieces = OwnPieces(*deepestDrawing, deepestFresh);
        deepestDrawing.reset();
    }
    above = {};
    result.box = CountBoxes(deepestPieces, kMeasuredLine, kBoxOverPiece * deepestSize, cancel, run);
    if (result.box.reason == "cancelled") {
        result.cancelled = true;
    }
    return result;
}

std::string MeasureNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5g", value);
    return text;
}

std::string MeasuresCsv(const FigureMeasures& measures) {
    std::string csv =
        "level,pieces,scale,length,length_formula,area,area_formula,perimeter,perimeter_formula\n";
    const auto optional = [](const std::optional<double>& value) {
        return value ? MeasureNumber(*value) : std::string();
    };
    for (int row = 0; row < measures.tableLevels; ++row) {
        const LevelMeasure& level = measures.levels[static_cast<std::size_t>(row)];
        csv += std::to_string(level.level) + ',' + std::to_string(level.pieces) + ',';
        csv += level.ShrinkAlike()
                   ? MeasureNumber(level.largestScale)
                   : MeasureNumber(level.smallestScale) + ".." + MeasureNumber(level.largestScale);
        for (const std::optional<double>* value :
             {&level.length, &level.lengthFormula, &level.area, &level.areaFormula,
              &level.perimeter, &level.perimeterFormula}) {
            csv += ',' + optional(*value);
        }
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
