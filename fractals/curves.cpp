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
        const int kept = g.KeptFlags(kKochPoints - 1);
        int index = 0;
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            if (g.Flag(static_cast<int>(i)) == 0) {
                continue;
            }
            const FractalGenerator::ChildPlace child(g, index++, kept);
            if (tinyParts) {
                g.UseInk();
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
// The curve's polyline at the depth, each kept sub-segment a piece.
Construction KochLevel(const CustomModel& model) {
    Construction level;
    level.base = {ModelPointAt(model, 0), ModelPointAt(model, kKochPoints - 1)};
    level.leftwardTopAway = true;
    level.canvasRule = true;
    LevelShape curve{ShapeKind::Polyline, {}};
    for (int i = 0; i < kKochPoints; ++i) {
        curve.points.push_back(ModelPointAt(model, i));
    }
    level.figure = {curve};
    for (int i = 0; i + 1 < kKochPoints; ++i) {
        if (PieceKept(model, i)) {
            level.pieces.push_back(
                SegmentPiece(level.base, ModelPointAt(model, i), ModelPointAt(model, i + 1)));
        }
    }
    return level;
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
// The polyline at the depth; the outer pieces are laid mirrored, the middle one as it is.
Construction SierpinskiCurveFractal::LevelOf(const CustomModel& model) const {
    Construction level;
    level.base = {ModelPointAt(model, 0), ModelPointAt(model, 3)};
    level.leftwardTopAway = true;
    level.canvasRule = true;
    level.figure = {{ShapeKind::Polyline,
                     {ModelPointAt(model, 0), ModelPointAt(model, 1), ModelPointAt(model, 2),
                      ModelPointAt(model, 3)}}};
    for (int i = 0; i < 3; ++i) {
        if (PieceKept(model, i)) {
            level.pieces.push_back(SegmentPiece(level.base, ModelPointAt(model, i),
                                                ModelPointAt(model, i + 1), i != 1));
        }
    }
    return level;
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
        const bool smallCurves = SubFiguresBelow(kSmallCurve) && modelLayout.CanLayModel();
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
        const int kept = KeptFlags(3);
        int index = 0;
        if (Flag(0) != 0) {
            const ChildPlace child(*this, index++, kept);
            subCurve(p0, p1, next);
        }
        if (Flag(1) != 0) {
            const ChildPlace child(*this, index++, kept);
            subCurve(p1, p2, (next + 1) % 2);
        }
        if (Flag(2) != 0) {
            const ChildPlace child(*this, index++, kept);
            subCurve(p2, p3, next);
        }
    });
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

Construction KochCurveFractal::LevelOf(const CustomModel& model) const {
    return KochLevel(model);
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

// The snowflake's three sides are Koch curves: their pieces are the curve's, and it starts from
// the triangle they stand on, laid like the model onto the line.
Construction KochSnowflakeFractal::LevelOf(const CustomModel& model) const {
    Construction level = KochLevel(model);
    const ModelPoint a{0.0f, 86.6025f, 1.0f}, b{100.0f, 86.6025f, 1.0f}, c{50.0f, 0.0f, 1.0f};
    level.start = {SegmentPiece(level.base, a, b), SegmentPiece(level.base, c, a),
                   SegmentPiece(level.base, b, c)};
    return level;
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
    // The three sides are the top-level pieces, in the order they are drawn.
    {
        const ChildPlace side(*this, 0, 3);
        DrawLevel(a.x, a.y, b.x, b.y, kSubLineCorrection, 0, depth, 0);
    }
    {
        const ChildPlace side(*this, 1, 3);
        DrawLevel(c.x, c.y, a.x, a.y, kSubLineCorrection, 0, depth, 0);
    }
    {
        const ChildPlace side(*this, 2, 3);
        DrawLevel(b.x, b.y, c.x, c.y, kSubLineCorrection, 0, depth, 0);
    }
}

void KochSnowflakeFractal::Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level,
                                int depth) {
    BeginDrawing(pDC, kKochPoints - 1, SegmentRatio(kKochPoints - 1), false);
    DrawLevel(x1, y1, x2, y2, 0.0, level, depth, 1);
}
