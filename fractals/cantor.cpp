#include "fractals/cantor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kCantorPoints = 7;
constexpr int kSixths = kCantorPoints - 1;

void LoadCantorModel(FractalGenerator& generator) {
    for (int i = 0; i < kCantorPoints; ++i) {
        generator.points.Add({static_cast<float>(100.0 * i / 6.0), 0.0f, 1.0f});
    }
    constexpr std::array<int, kSixths> kDefaultFlags = {1, 1, 0, 0, 1, 1};
    for (int k = 0; k < kSixths; ++k) {
        generator.flags.SetAtGrow(k, kDefaultFlags[static_cast<std::size_t>(k)]);
    }
    generator.xOffset = 0.0f;
    generator.yOffset = 0.0f;
}

// Every run of adjacent kept sixths, as the indices of the points that bound it.
template <typename Visit> void ForEachKeptRun(const FlagList& flags, const Visit& visit) {
    const auto kept = [&flags](int k) { return k < flags.GetSize() && flags[k] != 0; };
    int i = 0;
    while (i < kSixths) {
        if (!kept(i)) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < kSixths && kept(j + 1)) {
            ++j;
        }
        visit(i, j + 1);
        i = j + 2;
    }
}

// One Cantor step of either kind, on its line raised by `rise`: drawIt() draws the level and
// answers whether the level is so small that nothing below it can show; each run of kept
// sixths is then handed on as one sub-line, one level deeper.
template <typename Cantor, typename DrawIt>
void CantorLevel(Cantor& g, double x1, double y1, double x2, double y2, double rise,
                 double angleCorrection, int level, int depth, const DrawIt& drawIt) {
    const auto drawLevel = [&] { return !drawIt() && g.mappedPoints.GetSize() >= kCantorPoints; };
    const StepLayout layout{.baseEnd = kSixths, .angleCorrection = angleCorrection};
    g.Step(x1, g.Stored(y1 + rise), x2, g.Stored(y2 + rise), level, depth, layout, drawLevel, [&] {
        std::array<CanvasPoint, kCantorPoints> p;
        for (int i = 0; i < kCantorPoints; ++i) {
            p[static_cast<std::size_t>(i)] = g.mappedPoints[i];
        }
        int runs = 0;
        ForEachKeptRun(g.flags, [&runs](int, int) { ++runs; });
        int index = 0;
        ForEachKeptRun(g.flags, [&](int first, int last) {
            const CanvasPoint& from = p[static_cast<std::size_t>(first)];
            const CanvasPoint& to = p[static_cast<std::size_t>(last)];
            const FractalGenerator::ChildPlace child(g, index++, runs);
            g.DrawLevel(from.x, from.y, to.x, to.y, kSubLineCorrectionFloat, level + 1, depth);
        });
    });
}

} // namespace

double RunRatio(const FractalGenerator& generator) {
    double ratio = 0.0;
    ForEachKeptRun(generator.flags, [&](int first, int last) {
        ratio = std::max(ratio, generator.SpanOverBase(first, last, kSixths));
    });
    return ratio;
}

namespace {

// Every run of kept sixths is a piece; pieces that all lie on the base live on a line. Every
// level is drawn, each raised above the one it came from.
Construction CantorLevel(const CustomModel& model) {
    const auto at = [&model](int k) { return ModelPointAt(model, k); };
    Construction level;
    level.base = {at(0), at(kSixths)};
    level.room = 1;
    level.everyLevel = true;
    level.leftwardTopAway = true;
    level.canvasRule = true;
    for (int k = 0; k < kCantorPoints; ++k) {
        if (at(k).y != at(0).y) {
            level.room = 2;
        }
    }
    ForEachKeptRun(model.flags, [&](int first, int last) {
        level.pieces.push_back(SegmentPiece(level.base, at(first), at(last)));
    });
    return level;
}

} // namespace

// The dust's levels are its polylines, each 8 units above the last.
Construction CantorDustFractal::LevelOf(const CustomModel& model) const {
    Construction level = CantorLevel(model);
    LevelShape row{ShapeKind::Polyline, {}};
    for (int k = 0; k < kCantorPoints; ++k) {
        row.points.push_back(ModelPointAt(model, k));
    }
    level.figure = {row};
    level.rise = 8.0;
    return level;
}

// The bars' levels are bars from the line's start to its end, level k 11 k units above the last.
Construction CantorBarsFractal::LevelOf(const CustomModel& model) const {
    Construction level = CantorLevel(model);
    level.figure = {{ShapeKind::Bar, {ModelPointAt(model, 0), ModelPointAt(model, kSixths)}}};
    level.rise = 11.0;
    level.riseGrows = true;
    return level;
}

// ---- Cantor dust ------------------------------------------------------------------------------

void CantorDustFractal::LoadDefaultModel() {
    LoadCantorModel(*this);
}

void CantorDustFractal::DrawLevel(double x1, double y1, double x2, double y2,
                                  double angleCorrection, int level, int depth) {
    constexpr double kRise = 8.0;
    CantorLevel(*this, x1, y1, x2, y2, kRise, angleCorrection, level, depth, [&] {
        // Every level is drawn, each higher than the one it came from: a level smaller than a
        // pixel still has levels above it to draw, unless everything they draw lies within one
        // pixel of their row and so draws nothing.
        DrawEveryLevel();
        return SubtreeInOnePixel(mappedPoints[0], mappedPoints[mappedPoints.GetSize() - 1]);
    });
}

void CantorDustFractal::Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level,
                             int depth) {
    BeginDrawing(pDC, kSixths, RunRatio(*this), true);
    levelsShown = true;
    DrawLevel(x1, y1, x2, y2, 0.0, level, depth);
}

// ---- Cantor bars ------------------------------------------------------------------------------

void CantorBarsFractal::LoadDefaultModel() {
    LoadCantorModel(*this);
}

void CantorBarsFractal::DrawLevel(double x1, double y1, double x2, double y2,
                                  double angleCorrection, int level, int depth) {
    const double rise = Stored(static_cast<double>(11 * static_cast<std::int64_t>(level)));
    CantorLevel(*this, x1, y1, x2, y2, rise, angleCorrection, level, depth, [&] {
        if (budget.HasRoom() && mappedPoints.GetSize() >= kCantorPoints) {
            DrawCantorBar(mappedPoints[0], mappedPoints[kCantorPoints - 1], level);
        }
        // Bars grow thicker with the level, so one narrower than a pixel still shows as a
        // column wherever it crosses into the next one; only a subtree that stays within one
        // column draws nothing more.
        return StaysInOneColumn(x1, x2);
    });
}

void CantorBarsFractal::Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level,
                             int depth) {
    BeginDrawing(pDC, kSixths, RunRatio(*this), true);
    levelsShown = true;
    DrawLevel(x1, y1, x2, y2, 0.0, level, depth);
}

bool CantorBarsFractal::StaysInOneColumn(double x1, double x2) const {
    if (!budget.Bounded()) {
        return false;
    }
    const double spread = std::fabs(static_cast<double>(x2) - x1) * budget.Reach();
    if (!std::isfinite(spread)) {
        return false;
    }
    const CanvasTransform canvas = Canvas();
    return TruncToDevice(canvas.DeviceX(x1 - spread)) == TruncToDevice(canvas.DeviceX(x1 + spread));
}
