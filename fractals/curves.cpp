#include "fractals/curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kKochPoints = 5;

// The Koch model shared by the curve and the snowflake.
void LoadKochModel(FractalGenerator& generator) {
    const std::array<ModelPoint, kKochPoints> model = {
        ModelPoint{0.0f, 0.0f, 1.0f},
        {static_cast<float>(100.0 / 3.0), 0.0f, 1.0f},
        {50.0f, static_cast<float>(100.0 * std::sqrt(3.0) / 6.0), 1.0f},
        {66.0f, 0.0f, 1.0f},
        {100.0f, 0.0f, 1.0f}};
    for (const ModelPoint& p : model) {
        generator.points.Add(p);
    }
    for (int k = 0; k < kKochPoints - 1; ++k) {
        generator.flags.SetAtGrow(k, 1);
    }
    generator.xOffset = 0.0f;
    generator.yOffset = 0.0f;
}

// One Koch step on a line; every kept sub-segment is handed to next(from, to).
template <typename Next>
void KochStep(FractalGenerator& g, double x1, double y1, double x2, double y2,
              double angleCorrection, int level, int depth, const Next& next) {
    const auto drawLevel = [&] {
        return !g.DrawCurveLevel(level, depth) && g.mappedPoints.GetSize() >= kKochPoints;
    };
    const StepLayout layout{.baseEnd = kKochPoints - 1, .angleCorrection = angleCorrection};
    g.Step(x1, y1, x2, y2, level, depth, layout, drawLevel, [&] {
        std::array<CanvasPoint, kKochPoints> p;
        for (int i = 0; i < kKochPoints; ++i) {
            p[static_cast<std::size_t>(i)] = g.mappedPoints[i];
        }
        // Sub-curves smaller than a pixel are drawn from here, as their starts.
        const bool tinyParts = g.SubFiguresTiny();
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            if (g.Flag(static_cast<int>(i)) == 0) {
                continue;
            }
            if (tinyParts) {
                g.PlotSegmentStart(p[i], p[i + 1]);
            } else {
                next(p[i], p[i + 1]);
            }
        }
    });
}

} // namespace

namespace {

// The Koch model's pieces: every kept segment between neighbouring points.
ModelPieces KochPieces(const CustomModel& model) {
    ModelPieces result{{ModelPointAt(model, 0), ModelPointAt(model, kKochPoints - 1)}, {}, 2};
    for (int i = 0; i + 1 < kKochPoints; ++i) {
        if (PieceKept(model, i)) {
            result.kept.push_back({ModelPointAt(model, i), ModelPointAt(model, i + 1)});
        }
    }
    return result;
}

} // namespace

// ---- Sierpinski curve -------------------------------------------------------------------------

void SierpinskiCurveFractal::LoadDefaultModel() {
    points.Add({0.0f, 0.0f, 1.0f});
    points.Add({25.0f, 43.3f, 1.0f});
    points.Add({75.0f, 43.3f, 1.0f});
    points.Add({100.0f, 0.0f, 1.0f});
    for (int k = 0; k < 3; ++k) {
        flags.SetAtGrow(k, 1);
    }
    xOffset = 0.0f;
    yOffset = 0.0f;
}

// The outer pieces are laid mirrored, the middle one not.
ModelPieces SierpinskiCurveFractal::PiecesOf(const CustomModel& model) const {
    ModelPieces result{{ModelPointAt(model, 0), ModelPointAt(model, 3)}, {}, 2};
    for (int i = 0; i < 3; ++i) {
        if (PieceKept(model, i)) {
            result.kept.push_back({ModelPointAt(model, i), ModelPointAt(model, i + 1), i != 1});
        }
    }
    return result;
}

void SierpinskiCurveFractal::DrawLevel(double x1, double y1, double x2, double y2, int parity,
                                       double angleCorrection, int level, int depth) {
    const auto drawLevel = [&] {
        return !DrawCurveLevel(level, depth) && mappedPoints.GetSize() >= 4;
    };
    const StepLayout layout{
        .baseEnd = 3, .angleCorrection = angleCorrection, .mirrorY = parity == 1};
    Step(x1, y1, x2, y2, level, depth, layout, drawLevel, [&] {
        const CanvasPoint p0 = mappedPoints[0], p1 = mappedPoints[1];
        const CanvasPoint p2 = mappedPoints[2], p3 = mappedPoints[3];
        // The outer sub-segments are laid mirrored relative to this step, the middle one like
        // it.
        const int next = (parity + 1) % 2;
        // Sub-curves of a few pixels and all of theirs are laid out from their parents.
        const bool smallCurves = SubFiguresBelow(kSmallCurve) && CanLayModel();
        const auto subCurve = [&](const CanvasPoint& start, const CanvasPoint& end, int subParity) {
            if (smallCurves) {
                if (DrawSmallCurveAtOnce(start.x, start.y, end.x, end.y, subParity, level + 1,
                                         depth)) {
                    return;
                }
                DrawSmallCurve(start.x, start.y, end.x, end.y, subParity, level + 1, depth);
            } else {
                DrawLevel(start.x, start.y, end.x, end.y, subParity, kSubLineCorrection, level + 1,
                          depth);
            }
        };
        if (Flag(0) != 0) {
            subCurve(p0, p1, next);
        }
        if (Flag(1) != 0) {
            subCurve(p1, p2, (next + 1) % 2);
        }
        if (Flag(2) != 0) {
            subCurve(p2, p3, next);
        }
    });
}

void SierpinskiCurveFractal::DrawSmallCurve(double x1, double y1, double x2, double y2, int parity,
                                            int level, int depth) {
    // What DrawLevel does with a sub-curve, the model laid by LayModel rather than by the step's
    // mapping, without its intermediate roundings: a point moves by far less than a thousandth
    // of a pixel, so only a point that close to a pixel's edge can land in the pixel beside.
    // Sub-curves are laid with the correction of sub-lines, so by their line's direction.
    if (!budget.TakeStep(x1, y1, x2, y2, level) || !CanLayOnto(x1, y1, x2, y2)) {
        return;
    }
    const int n = LaidPointCount();
    double xs[kMostLaidPoints];
    double ys[kMostLaidPoints];
    CPoint* const device = laidPixels.data();
    const Extent extent = LayModel(x1, y1, x2, y2, false, parity == 1, xs, ys, device);
    // Only the drawing level is drawn, and a figure smaller than a pixel above it, as its
    // pixels; such a figure has no sub-curves.
    const bool tiny = budget.IsTiny(Stored(extent.width), Stored(extent.height));
    if (level == depth || (tiny && level < depth)) {
        DrawLaidFigure(device, n, tiny);
    }
    if (tiny || n < 4 || level >= depth || !CanvasAllows(xs[0], ys[0])) {
        return;
    }
    const int next = (parity + 1) % 2;
    if (KeptWhileLaying(0)) {
        DrawSmallCurve(xs[0], ys[0], xs[1], ys[1], next, level + 1, depth);
    }
    if (KeptWhileLaying(1)) {
        DrawSmallCurve(xs[1], ys[1], xs[2], ys[2], (next + 1) % 2, level + 1, depth);
    }
    if (KeptWhileLaying(2)) {
        DrawSmallCurve(xs[2], ys[2], xs[3], ys[3], next, level + 1, depth);
    }
}

bool SierpinskiCurveFractal::DrawSmallCurveAtOnce(double x1, double y1, double x2, double y2,
                                                  int parity, int level, int depth) {
    if (!GathersSmallPolygons() || !LaysFourPoints()) {
        return false;
    }
    int branches = 0;
    for (int k = 0; k < 3; ++k) {
        branches += KeptWhileLaying(k) ? 1 : 0;
    }
    const SubtreeBound bound = BoundSubtree(x1, y1, x2, y2, level, depth, branches);
    // Each step draws at most its three edges, and what is gathered counts once it is drawn.
    if (bound.steps < 0 || !budget.HasRoomFor(4 * bound.steps + GatheredPending(), level)) {
        return false;
    }
    SmallCurveRun run{
        .to = ShiftToDevice(), .depth = depth, .tinySquare = bound.tinyLength * bound.tinyLength};
    const vec::Doubles start = vec::XY(x1, y1);
    const vec::Doubles end = vec::XY(x2, y2);
    if (precise) {
        LaySmallCurve<true>(start, end, parity, level, run);
    } else {
        LaySmallCurve<false>(start, end, parity, level, run);
    }
    budget.TookSteps(run.steps, run.deepest);
    return true;
}

inline bool SierpinskiCurveFractal::TakeSmallCurveStep(vec::Doubles start, vec::Doubles end,
                                                       SmallCurveRun& run) {
    ++run.steps;
    const CanvasPoint from = CanvasPointOf(start);
    const CanvasPoint to = CanvasPointOf(end);
    return budget.Sees(from.x, from.y, to.x, to.y) && CanLayOnto(from.x, from.y, to.x, to.y);
}

template <bool kPrecise>
void SierpinskiCurveFractal::LaySmallCurveAtDepth(vec::Doubles start, vec::Doubles end, int parity,
                                                  SmallCurveRun& run) {
    // LaySmallCurve's step at the drawing level, or where its figure is surely under a pixel,
    // from the laid points' pixels alone.
    if (!TakeSmallCurveStep(start, end, run)) {
        return;
    }
    vec::Ints pixels[4];
    LayFourPixels<kPrecise>(start, end, parity == 1, run.to, pixels);
    // Each edge's step from pixel to pixel: the first two side by side, then the last (whose
    // upper half is 0, as each pixel's is).
    const vec::Ints firstSteps =
        vec::LowHalves(vec::SubInts(pixels[1], pixels[0]), vec::SubInts(pixels[2], pixels[1]));
    const vec::Ints lastStep = vec::SubInts(pixels[3], pixels[2]);
    const auto near = [](vec::Ints steps) {
        return vec::IntSignBits(vec::AndInts(vec::GreaterInts(steps, vec::AllInts(-2)),
                                             vec::LessInts(steps, vec::AllInts(2)))) == 0xf;
    };
    if (!near(firstSteps) || !near(lastStep)) {
        std::array<CPoint, 4> device;
        for (std::size_t k = 0; k < 4; ++k) {
            vec::StoreTwoInts(&device[k], pixels[k]);
        }
        DrawDevicePolyline(device.data(), 4);
        return;
    }
    // Every edge ends in its start pixel or a neighbouring one, so it draws its start pixel
    // alone when it leaves that pixel, as GatherEdgeStarts gathers it.
    const int stays = vec::IntSignBits(vec::EqualInts(firstSteps, vec::NoInts())) |
                      vec::IntSignBits(vec::EqualInts(lastStep, vec::NoInts())) << 4;
    CPoint* const room = GatherRoom(3);
    const int leaves0 = (stays & 3) != 3 ? 1 : 0;
    const int leaves1 = (stays & 12) != 12 ? 1 : 0;
    const int leaves2 = (stays & 48) != 48 ? 1 : 0;
    vec::StoreTwoInts(room, pixels[0]);
    vec::StoreTwoInts(room + leaves0, pixels[1]);
    vec::StoreTwoInts(room + leaves0 + leaves1, pixels[2]);
    Gathered(leaves0 + leaves1 + leaves2);
}

template <bool kPrecise>
void SierpinskiCurveFractal::LaySmallCurve(vec::Doubles start, vec::Doubles end, int parity,
                                           int level, SmallCurveRun& run) {
    // DrawSmallCurve's step, whose work the budget has room for.
    run.deepest = std::max(run.deepest, level);
    if (!TakeSmallCurveStep(start, end, run)) {
        return;
    }
    FourLaid laid;
    LayFour<kPrecise>(start, end, parity == 1, run.to, laid);
    vec::Doubles extent = vec::Sub(laid.high, laid.low);
    if constexpr (!kPrecise) {
        extent = vec::AsFloats(extent);
    }
    const bool tiny = vec::SignBits(vec::Less(extent, vec::Both(1.0))) == 3;
    if (tiny || level == run.depth) {
        DrawLaidFigure(laid.device.data(), 4, tiny);
    }
    const CanvasPoint first = CanvasPointOf(laid.at[0]);
    if (tiny || level >= run.depth || !CanvasAllows(first.x, first.y)) {
        return;
    }
    const int next = (parity + 1) % 2;
    const int parities[3] = {next, (next + 1) % 2, next};
    const bool atDepth = level + 1 == run.depth;
    for (int k = 0; k < 3; ++k) {
        if (!KeptWhileLaying(k)) {
            continue;
        }
        // A sub-curve surely under a pixel draws its edges' starts and stops, as one at the
        // drawing level does.
        const vec::Doubles along = vec::Sub(laid.at[k + 1], laid.at[k]);
        const vec::Doubles square = vec::Mul(along, along);
        if (atDepth || vec::X(vec::AddX(square, vec::Ys(square, square))) < run.tinySquare) {
            run.deepest = std::max(run.deepest, level + 1);
            LaySmallCurveAtDepth<kPrecise>(laid.at[k], laid.at[k + 1], parities[k], run);
        } else {
            LaySmallCurve<kPrecise>(laid.at[k], laid.at[k + 1], parities[k], level + 1, run);
        }
    }
}

void SierpinskiCurveFractal::Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level,
                                  int depth) {
    BeginDrawing(pDC, 3, SegmentRatio(3), false);
    DrawLevel(x1, y1, x2, y2, 0, 0.0, level, depth);
}

// ---- Koch curve -------------------------------------------------------------------------------

void KochCurveFractal::LoadDefaultModel() {
    LoadKochModel(*this);
}

ModelPieces KochCurveFractal::PiecesOf(const CustomModel& model) const {
    return KochPieces(model);
}

void KochCurveFractal::DrawLevel(double x1, double y1, double x2, double y2, double angleCorrection,
                                 int level, int depth) {
    KochStep(*this, x1, y1, x2, y2, angleCorrection, level, depth,
             [&](const CanvasPoint& from, const CanvasPoint& to) {
                 DrawLevel(from.x, from.y, to.x, to.y, kSubLineCorrection, level + 1, depth);
             });
}

void KochCurveFractal::Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level,
                            int depth) {
    BeginDrawing(pDC, kKochPoints - 1, SegmentRatio(kKochPoints - 1), false);
    DrawLevel(x1, y1, x2, y2, 0.0, level, depth);
}

// ---- Koch snowflake ---------------------------------------------------------------------------

void KochSnowflakeFractal::LoadDefaultModel() {
    LoadKochModel(*this);
}

// The snowflake's three sides are Koch curves: their pieces are the curve's.
ModelPieces KochSnowflakeFractal::PiecesOf(const CustomModel& model) const {
    return KochPieces(model);
}

void KochSnowflakeFractal::DrawLevel(double x1, double y1, double x2, double y2,
                                     double angleCorrection, int level, int depth,
                                     int startTriangle) {
    if (startTriangle != 1) {
        KochStep(*this, x1, y1, x2, y2, angleCorrection, level, depth,
                 [&](const CanvasPoint& from, const CanvasPoint& to) {
                     DrawLevel(from.x, from.y, to.x, to.y, kSubLineCorrection, level + 1, depth, 0);
                 });
        return;
    }
    // The triangle the three Koch curves stand on, laid like the model onto the line.
    const std::optional<LineMapping> mapping =
        MappingOnto(x1, y1, x2, y2, kKochPoints - 1, angleCorrection);
    if (!mapping) {
        return;
    }
    const CanvasPoint a = mapping->Apply({0.0f, 86.6025f, 1.0f});
    const CanvasPoint b = mapping->Apply({100.0f, 86.6025f, 1.0f});
    const CanvasPoint c = mapping->Apply({50.0f, 0.0f, 1.0f});
    DrawLevel(a.x, a.y, b.x, b.y, kSubLineCorrection, 0, depth, 0);
    DrawLevel(c.x, c.y, a.x, a.y, kSubLineCorrection, 0, depth, 0);
    DrawLevel(b.x, b.y, c.x, c.y, kSubLineCorrection, 0, depth, 0);
}

void KochSnowflakeFractal::Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level,
                                int depth) {
    BeginDrawing(pDC, kKochPoints - 1, SegmentRatio(kKochPoints - 1), false);
    DrawLevel(x1, y1, x2, y2, 0.0, level, depth, 1);
}
