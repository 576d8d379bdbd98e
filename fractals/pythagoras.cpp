#include "pythagoras.h"

#include <algorithm>
#include <array>
#include <cmath>

void PythagorasTreeFractal::LoadDefaultModel() {
    constexpr std::array<ModelPoint, 8> kModel = {ModelPoint{0, 0, 1}, {50, 0, 1},  {50, 50, 1},
                                                  {0, 50, 1},          {25, 75, 1}, {50, 50, 1},
                                                  {0, 50, 1},          {0, 0, 1}};
    for (const ModelPoint& p : kModel) {
        points.Add(p);
    }
    flags.SetAtGrow(0, 1);
    flags.SetAtGrow(1, 1);
    xOffset = 0.0f;
    yOffset = 0.0f;
}

// The branches stand on points 3 to 4 and 4 to 5.
ModelPieces PythagorasTreeFractal::PiecesOf(const CustomModel& model) {
    const auto at = [&model](int k) { return ModelPointAt(model, k); };
    ModelPieces result{{at(0), at(1)}, {}, 2};
    if (PieceKept(model, 0)) {
        result.kept.push_back({at(3), at(4)});
    }
    if (PieceKept(model, 1)) {
        result.kept.push_back({at(4), at(5)});
    }
    return result;
}

void PythagorasTreeFractal::DrawLevel(double x1, double y1, double x2, double y2,
                                      double angleCorrection, int level, int depth) {
    // A figure smaller than a pixel is drawn and grows no further branches; points 3, 4 and 5
    // carry the branches.
    const auto drawLevel = [&] { return !DrawEveryLevel() && mappedPoints.GetSize() >= 6; };
    const StepLayout layout{.baseEnd = 1, .angleCorrection = angleCorrection};
    Step(x1, y1, x2, y2, level, depth, layout, drawLevel, [&] {
        const CanvasPoint p3 = mappedPoints[3], p4 = mappedPoints[4], p5 = mappedPoints[5];
        // Branches of a few pixels and everything on them are laid out from their parents.
        const bool smallBranches = SubFiguresBelow(kSmallBranch) && CanLayModel();
        const auto branch = [&](const CanvasPoint& start, const CanvasPoint& end) {
            if (smallBranches) {
                DrawSmallBranch(start.x, start.y, end.x, end.y, level + 1, depth);
            } else {
                DrawLevel(start.x, start.y, end.x, end.y, kSubLineCorrection, level + 1, depth);
            }
        };
        if (Flag(0) != 0) {
            branch(p3, p4);
        }
        if (Flag(1) != 0) {
            branch(p4, p5);
        }
    });
}

void PythagorasTreeFractal::DrawSmallBranch(double x1, double y1, double x2, double y2, int level,
                                            int depth) {
    // What DrawLevel does with a branch, the model laid by LayModel rather than by the step's
    // mapping, without its intermediate roundings: a point moves by far less than a thousandth
    // of a pixel, so only a point that close to a pixel's edge can land in the pixel beside.
    // Branches are laid with the correction of sub-lines, so by their line's direction.
    if (!budget.TakeStep(x1, y1, x2, y2, level)) {
        return;
    }
    const int n = LaidPointCount();
    double xs[kMostLaidPoints];
    double ys[kMostLaidPoints];
    CPoint* const device = laidPixels.data();
    const Extent extent = LayModel(x1, y1, x2, y2, false, false, xs, ys, device);
    // A figure smaller than a pixel is drawn as its pixels and grows no further branches.
    const bool tiny = budget.IsTiny(Stored(extent.width), Stored(extent.height));
    DrawLaidFigure(device, n, tiny);
    if (tiny || n < 6 || level >= depth || !CanvasAllows(xs[0], ys[0])) {
        return;
    }
    if (KeptWhileLaying(0)) {
        DrawSmallBranch(xs[3], ys[3], xs[4], ys[4], level + 1, depth);
    }
    if (KeptWhileLaying(1)) {
        DrawSmallBranch(xs[4], ys[4], xs[5], ys[5], level + 1, depth);
    }
}

void PythagorasTreeFractal::Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level,
                                 int depth) {
    BeginDrawing(pDC, 1, SubLineRatio(), false);
    DrawLevel(x1, y1, x2, y2, 0.0, level, depth);
}

double PythagorasTreeFractal::SubLineRatio() const {
    return std::max(Flag(0) != 0 ? SpanOverBase(3, 4, 1) : 0.0,
                    Flag(1) != 0 ? SpanOverBase(4, 5, 1) : 0.0);
}
