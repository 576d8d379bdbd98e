#include "fractals/cutout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// first + (second - first) x 0.5, each step stored as a 32-bit float (for the model's pieces).
float Midway(float first, float second) {
    return static_cast<float>(first + (second - first) * 0.5);
}

} // namespace

// The same for mapped points, stored as the drawing stores them.
static double Midway(const FractalGenerator& g, double first, double second) {
    return g.Stored(first + g.Stored(second - first) * 0.5);
}

// ---- Sierpinski triangle by cutting -------------------------------------------------------

void SierpinskiTriangleFractal::LoadDefaultModel() {
    points.Add({0.0f, 0.0f, 1.0f});
    points.Add({100.0f, 0.0f, 1.0f});
    points.Add({50.0f, 86.60254f, 1.0f});
    points.Add({0.0f, 0.0f, 1.0f}); // closes the outline
    for (int k = 0; k < 3; ++k) {
        flags.SetAtGrow(k, 1);
    }
    xOffset = 0.0f;
    yOffset = 0.0f;
}

void SierpinskiTriangleFractal::DrawLevel(double x1, double y1, double x2, double y2, int level,
                                          int depth) {
    const auto drawLevel = [&] {
        return mappedPoints.GetSize() >= 3 && !FillAtDrawingLevel(3, level, depth);
    };
    Step(x1, y1, x2, y2, level, depth, {.baseEnd = 1}, drawLevel, [&] {
        const CanvasPoint a = mappedPoints[0];
        const CanvasPoint b = mappedPoints[1];
        const CanvasPoint c = mappedPoints[2];
        const CanvasPoint ab{Midway(*this, a.x, b.x), Midway(*this, a.y, b.y), 1.0};
        const CanvasPoint ac{Midway(*this, a.x, c.x), Midway(*this, a.y, c.y), 1.0};
        const CanvasPoint bc{Midway(*this, c.x, b.x), Midway(*this, b.y, c.y), 1.0};
        // Each corner triangle is the parent halved towards one corner, so its third corner is
        // known here; those smaller than a pixel are drawn from here, as their outlines would
        // draw, from the six points' device pixels.
        if (SubFiguresTiny()) {
            const CanvasPoint six[] = {a, ab, ac, b, bc, c};
            CPoint device[6];
            ToDevice(six, 6, device);
            const int outlines[3][4] = {{0, 1, 2, 0}, {1, 3, 4, 1}, {2, 4, 5, 2}};
            const int kept = KeptFlags(3);
            int index = 0;
            for (int k = 0; k < 3; ++k) {
                if (Flag(k) != 0) {
                    const ChildPlace child(*this, index++, kept);
                    UseInk();
                    const CPoint outline[4] = {device[outlines[k][0]], device[outlines[k][1]],
                                               device[outlines[k][2]], device[outlines[k][3]]};
                    PlotDeviceEdgeStarts(outline, 4);
                }
            }
            return;
        }
        const int kept = KeptFlags(3);
        int index = 0;
        if (Flag(0) != 0) {
            const ChildPlace child(*this, index++, kept);
            DrawLevel(a.x, a.y, ab.x, ab.y, level + 1, depth);
        }
        if (Flag(1) != 0) {
            const ChildPlace child(*this, index++, kept);
            DrawLevel(ab.x, ab.y, b.x, b.y, level + 1, depth);
        }
        if (Flag(2) != 0) {
            const ChildPlace child(*this, index++, kept);
            DrawLevel(ac.x, ac.y, bc.x, bc.y, level + 1, depth);
        }
    });
}

void SierpinskiTriangleFractal::Draw(CDC* pDC, double x1, double y1, double x2, double y2,
                                     int level, int depth) {
    BeginDrawing(pDC, 1, SubLineRatio(), false);
    DrawLevel(x1, y1, x2, y2, level, depth);
}

// ---- Box fractals ---------------------------------------------------------------------------

// Each corner triangle is the model laid onto half its base, so the corner's third point comes
// from the model's third point; the triangle is filled at the depth.
Construction SierpinskiTriangleFractal::LevelOf(const CustomModel& model) const {
    const ModelPoint a = ModelPointAt(model, 0), b = ModelPointAt(model, 1),
                     c = ModelPointAt(model, 2);
    const ModelPoint ab{Midway(a.x, b.x), Midway(a.y, b.y), 1.0f};
    const ModelPoint ac{Midway(a.x, c.x), Midway(a.y, c.y), 1.0f};
    const ModelPoint bc{Midway(c.x, b.x), Midway(b.y, c.y), 1.0f};
    Construction level;
    level.base = {a, b};
    level.figure = {{ShapeKind::Polygon, {a, b, c}}};
    level.leftwardTopAway = true;
    level.canvasRule = true;
    const ModelSegment corners[] = {{a, ab}, {ab, b}, {ac, bc}};
    for (int k = 0; k < 3; ++k) {
        if (PieceKept(model, k)) {
            level.pieces.push_back(SegmentPiece(level.base, corners[k].start, corners[k].end));
        }
    }
    return level;
}

// The nine cells of the grid on the sides from point 0 to points 1 and 3, in the order they
// are drawn, each the model laid onto its cell's base; the square is filled at the depth.
Construction BoxFractal::LevelOf(const CustomModel& model) const {
    const ModelPoint a = ModelPointAt(model, 0), b = ModelPointAt(model, 1),
                     c = ModelPointAt(model, 2), d = ModelPointAt(model, 3);
    const double ux = (b.x - a.x) / 3.0, uy = (b.y - a.y) / 3.0;
    const double vx = (d.x - a.x) / 3.0, vy = (d.y - a.y) / 3.0;
    const auto at = [&](double along, double away) {
        return ModelPoint{static_cast<float>(a.x + along * ux + away * vx),
                          static_cast<float>(a.y + along * uy + away * vy), 1.0f};
    };
    Construction level;
    level.base = {a, b};
    level.figure = {{ShapeKind::Polygon, {a, b, c, d}}};
    level.leftwardTopAway = true;
    level.canvasRule = true;
    for (const int k : kVisitOrder) {
        if (PieceKept(model, k)) {
            const double column = k % 3;
            const double rise = 2 - k / 3;
            level.pieces.push_back(
                SegmentPiece(level.base, at(column, rise), at(column + 1, rise)));
        }
    }
    return level;
}

void BoxFractal::LoadDefaultModel() {
    points.Add({0.0f, 0.0f, 1.0f});
    points.Add({100.0f, 0.0f, 1.0f});
    points.Add({100.0f, 100.0f, 1.0f});
    points.Add({0.0f, 100.0f, 1.0f});
    points.Add({0.0f, 0.0f, 1.0f}); // closes the outline
    constexpr std::array<int, 9> kDefaultFlags = {1, 1, 1, 1, 0, 1, 1, 1, 1};
    for (int k = 0; k < 9; ++k) {
        flags.SetAtGrow(k, kDefaultFlags[static_cast<std::size_t>(k)]);
    }
    xOffset = 0.0f;
    yOffset = 0.0f;
}

void BoxFractal::DrawLevel(double x1, double y1, double x2, double y2, int level, int depth) {
    const auto drawLevel = [&] {
        return mappedPoints.GetSize() >= 4 && !FillAtDrawingLevel(4, level, depth);
    };
    Step(x1, y1, x2, y2, level, depth, {.baseEnd = 1}, drawLevel, [&] { Divide(level, depth); });
}

void BoxFractal::Divide(int level, int depth) {
    const CanvasPoint a = mappedPoints[0];
    const CanvasPoint b = mappedPoints[1];
    const CanvasPoint d = mappedPoints[3];
    constexpr double kThird = 0.3333333333333333;
    const double ux = Stored(Stored(b.x - a.x) * kThird);
    const double uy = Stored(Stored(b.y - a.y) * kThird);
    const double vx = Stored(Stored(d.x - a.x) * kThird);
    const double vy = Stored(Stored(d.y - a.y) * kThird);
    const auto at = [&](double along, double away) {
        return CanvasPoint{Stored(a.x + along * ux + away * vx),
                           Stored(a.y + along * uy + away * vy), 1.0};
    };
    // Cells smaller than a pixel are drawn from here, as the corners of the 3 x 3 grid that
    // bound the kept cells.
    if (SubFiguresTiny()) {
        PlotKeptCells({a.x, a.y, ux, uy, vx, vy});
        return;
    }
    // Cells above the drawing level whose own cells are smaller than a pixel are divided here,
    // each on its own grid a third the size of this one, and drawn as the corners of their kept
    // cells; what their steps would find is known without mapping the model again.
    const double cellWidth = Stored(std::fabs(ux) + std::fabs(vx));
    const double cellHeight = Stored(std::fabs(uy) + std::fabs(vy));
    if (level + 1 < depth && budget.PartsAreTiny(cellWidth, cellHeight, kThird)) {
        const double subUx = Stored(ux * kThird);
        const double subUy = Stored(uy * kThird);
        const double subVx = Stored(vx * kThird);
        const double subVy = Stored(vy * kThird);
        std::array<CanvasPoint, 9> starts;
        unsigned grids = 0;
        for (int k = 0; k < 9; ++k) {
            starts[static_cast<std::size_t>(k)] = at(k % 3, 2 - k / 3);
            const CanvasPoint& start = starts[static_cast<std::size_t>(k)];
            grids |= Flag(k) != 0 && CanvasAllows(start.x, start.y) ? 1u << k : 0u;
        }
        // A grid whose sides run along the device's axes draws the same pixels as a block.
        if (uy == 0.0 && vx == 0.0 && PlotKeptBlock(starts.data(), grids, subUx, subVy)) {
            return;
        }
        for (int k = 0; k < 9; ++k) {
            if ((grids >> k & 1u) != 0) {
                const CanvasPoint& start = starts[static_cast<std::size_t>(k)];
                PlotKeptCells({start.x, start.y, subUx, subUy, subVx, subVy});
            }
        }
        return;
    }
    // Cells of a few pixels at the drawing level are laid out from here.
    const bool smallLeaves = level + 1 == depth &&
                             budget.PartsAreTiny(cellWidth, cellHeight, kThird / kSmallCell) &&
                             modelLayout.CanLayModel();
    if (smallLeaves && squareModel && ux >= 0.0 &&
        DrawSquareLeaves({a.x, a.y, ux, uy, vx, vy}, level + 1)) {
        return;
    }
    VisitKeptCells([&](double column, double rise) {
        UseInk();
        const CanvasPoint start = at(column, rise);
        const CanvasPoint end = at(column + 1, rise);
        if (smallLeaves) {
            DrawLeafCell(start, end, level + 1);
        } else {
            DrawLevel(start.x, start.y, end.x, end.y, level + 1, depth);
        }
    });
    DrawGatheredPixels();
}

void BoxFractal::Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth) {
    BeginDrawing(pDC, 1, SubLineRatio(), false);
    unsigned kept = 0;
    for (int k = 0; k < 9; ++k) {
        kept |= modelLayout.KeptWhileLaying(k) ? 1u << k : 0u;
    }
    keptEdges = KeptEdgesOf(kept);
    for (int rise = 0; rise < 3; ++rise) {
        keptCellRows[static_cast<std::size_t>(rise)] = kept >> (3 * (2 - rise)) & 7u;
    }
    squareModel = IsSquareModel(points);
    if (dc != nullptr && dc->CoversByArea() && CoversLineByArea(points, x1, y1, x2, y2)) {
        CoverLevel(x1, y1, x2, y2, level, depth);
        return;
    }
    DrawLevel(x1, y1, x2, y2, level, depth);
}

bool BoxFractal::IsSquareModel(const PointList& points) {
    if ((points.GetSize() != 4 && points.GetSize() != 5) || !(points[1].x > 0.0f)) {
        return false;
    }
    const float side = points[1].x;
    const auto at = [&](int i, float x, float y) {
        return points[i].x == x && points[i].y == y && points[i].w == 1.0f;
    };
    return at(0, 0.0f, 0.0f) && at(1, side, 0.0f) && at(2, side, side) && at(3, 0.0f, side) &&
           (points.GetSize() == 4 || at(4, 0.0f, 0.0f));
}

void BoxFractal::CoverLevel(double x1, double y1, double x2, double y2, int level, int depth) {
    if (!budget.TakeStep(x1, y1, x2, y2, level) || !budget.HasRoom()) {
        return;
    }
    // The square stands on its line: from a along u, and a quarter turn of u away from it.
    const double ux = x2 - x1;
    const double uy = y2 - y1;
    const double vx = -uy;
    const double vy = ux;
    const double side = std::hypot(ux, uy);
    if (!(side > 0.0) || !std::isfinite(side)) {
        return;
    }
    UseInk();
    if (level >= depth || (budget.Bounded() && side < kCoveredCell)) {
        // The box between the square's corners, in device coordinates (y runs down).
        const CanvasTransform canvas = Canvas();
        const DeviceShift to = ShiftToDevice();
        const vec::Doubles a = canvas.DeviceCoordinates(vec::XY(x1, y1), to);
        const vec::Doubles c = canvas.DeviceCoordinates(vec::XY(x2 + vx, y2 + vy), to);
        dc->CoverBox(std::min(vec::X(a), vec::X(c)), std::min(vec::Y(a), vec::Y(c)),
                     std::max(vec::X(a), vec::X(c)), std::max(vec::Y(a), vec::Y(c)), Ink());
        return;
    }
    if (!CanvasAllows(x1, y1)) {
        return;
    }
    VisitKeptCells([&](double along, double away) {
        const double startX = x1 + (along * ux + away * vx) / 3.0;
        const double startY = y1 + (along * uy + away * vy) / 3.0;
        CoverLevel(startX, startY, startX + ux / 3.0, startY + uy / 3.0, level + 1, depth);
    });
}
