#include "fractals/pythagoras.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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

// The branches stand on points 3 to 4 and 4 to 5; the outline is drawn at every level.
Construction PythagorasTreeFractal::LevelOf(const CustomModel& model) const {
    const auto at = [&model](int k) { return ModelPointAt(model, k); };
    Construction level;
    level.base = {at(0), at(1)};
    level.everyLevel = true;
    level.leftwardTopAway = true;
    level.canvasRule = true;
    LevelShape outline{ShapeKind::Polyline, {}};
    for (int k = 0; k < model.points.GetSize(); ++k) {
        outline.points.push_back(at(k));
    }
    level.figure = {outline};
    if (PieceKept(model, 0)) {
        level.pieces.push_back(SegmentPiece(level.base, at(3), at(4)));
    }
    if (PieceKept(model, 1)) {
        level.pieces.push_back(SegmentPiece(level.base, at(4), at(5)));
    }
    return level;
}

void PythagorasTreeFractal::DrawLevel(double x1, double y1, double x2, double y2,
                                      double angleCorrection, int level, int depth) {
    // A figure smaller than a pixel is drawn and grows no further branches, unless the drawing
    // is fine; points 3, 4 and 5 carry the branches.
    bool tiny = false;
    const auto drawLevel = [&] {
        tiny = DrawEveryLevel();
        if (mappedPoints.GetSize() < 6) {
            return false;
        }
        growthStopped = growthStopped || (tiny && !limits.fine && level < depth);
        return !tiny || (limits.fine && modelLayout.CanLayModel());
    };
    const StepLayout layout{.baseEnd = 1, .angleCorrection = angleCorrection};
    Step(x1, y1, x2, y2, level, depth, layout, drawLevel, [&] {
        const CanvasPoint p3 = mappedPoints[3], p4 = mappedPoints[4], p5 = mappedPoints[5];
        // Branches of a few pixels and everything on them are laid out from their parents.
        const bool smallBranches =
            tiny || (SubFiguresBelow(kSmallBranch) && modelLayout.CanLayModel());
        const auto branch = [&](const CanvasPoint& start, const CanvasPoint& end) {
            if (smallBranches) {
                DrawSmallBranch(start.x, start.y, end.x, end.y, level + 1, depth);
            } else {
                DrawLevel(start.x, start.y, end.x, end.y, kSubLineCorrection, level + 1, depth);
            }
        };
        const int kept = KeptFlags(2);
        int index = 0;
        if (Flag(0) != 0) {
            const ChildPlace child(*this, index++, kept);
            branch(p3, p4);
        }
        if (Flag(1) != 0) {
            const ChildPlace child(*this, index++, kept);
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
    UseInk();
    const int n = modelLayout.LaidPointCount();
    double xs[kMostLaidPoints];
    double ys[kMostLaidPoints];
    CPoint* const device = laidPixels.data();
    const Extent extent = LayModel(x1, y1, x2, y2, false, false, xs, ys, device);
    // A figure smaller than a pixel is drawn as its pixels and grows no further branches; in a
    // fine drawing, none once its crown has settled.
    const bool tiny = budget.IsTiny(Stored(extent.width), Stored(extent.height));
    DrawLaidFigure(device, n, tiny);
    if (n < 6 || level >= depth || !CanvasAllows(xs[0], ys[0])) {
        return;
    }
    if (tiny && !limits.fine) {
        growthStopped = true;
        return;
    }
    if (tiny && CrownSettled(x1, y1, x2, y2, device, n - 1)) {
        return;
    }
    const int kept =
        (modelLayout.KeptWhileLaying(0) ? 1 : 0) + (modelLayout.KeptWhileLaying(1) ? 1 : 0);
    int index = 0;
    if (modelLayout.KeptWhileLaying(0)) {
        const ChildPlace child(*this, index++, kept);
        DrawSmallBranch(xs[3], ys[3], xs[4], ys[4], level + 1, depth);
    }
    if (modelLayout.KeptWhileLaying(1)) {
        const ChildPlace child(*this, index++, kept);
        DrawSmallBranch(xs[4], ys[4], xs[5], ys[5], level + 1, depth);
    }
}

bool PythagorasTreeFractal::Drawn(long long x, long long y) const {
    const long long columns = drawnBox.right - drawnBox.left;
    x -= drawnBox.left;
    y -= drawnBox.top;
    return x >= 0 && y >= 0 && x < columns && y < drawnBox.bottom - drawnBox.top &&
           drawnPixels[static_cast<std::size_t>(y * columns + x)] != 0;
}

bool PythagorasTreeFractal::CrownSettled(double x1, double y1, double x2, double y2,
                                         const CPoint* device, int count) {
    const long long columns = drawnBox.right - drawnBox.left;
    const long long rows = drawnBox.bottom - drawnBox.top;
    // Made at the first tiny branch that grows on, so a drawing without one pays nothing.
    if (drawnPixels.empty() && columns > 0) {
        drawnPixels.assign(static_cast<std::size_t>(columns * rows), 0);
    }
    // An edge draws its start pixel where its end lies in another one.
    for (int i = 0; i < count && !drawnPixels.empty(); ++i) {
        if (device[i + 1] == device[i]) {
            continue;
        }
        const long long x = static_cast<long long>(device[i].x) - drawnBox.left;
        const long long y = static_cast<long long>(device[i].y) - drawnBox.top;
        if (x >= 0 && y >= 0 && x < columns && y < rows) {
            drawnPixels[static_cast<std::size_t>(y * columns + x)] = 1;
        }
    }
    // Everything that grows on the branch lies within this many pixels of its start; a
    // thousandth of a pixel over, for points that a float rounds.
    const double spread = std::hypot(x2 - x1, y2 - y1) * budget.Reach() + 1e-3;
    if (!(spread < std::numeric_limits<double>::max()) || spread < kSettledReach) {
        return true; // unbounded growth is not followed below a pixel
    }
    const CPoint low = ToDevice(x1 - spread, y1 + spread);
    const CPoint high = ToDevice(x1 + spread, y1 - spread);
    if (low == high) {
        return true;
    }
    // A crown over a few pixels that are all drawn adds nothing.
    constexpr int kMostChecked = 3;
    // Device points reach across the whole of int, so their spans are taken wider.
    const auto span = [](int from, int to) { return static_cast<long long>(to) - from; };
    if (span(low.x, high.x) >= kMostChecked || span(low.y, high.y) >= kMostChecked) {
        return false;
    }
    for (long long y = low.y; y <= high.y; ++y) {
        for (long long x = low.x; x <= high.x; ++x) {
            if (!Drawn(x, y)) {
                return false;
            }
        }
    }
    return true;
}

void PythagorasTreeFractal::Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level,
                                 int depth) {
    BeginDrawing(pDC, 1, SubLineRatio(), false);
    levelsShown = true;
    drawnPixels.clear();
    drawnBox = {};
    if (limits.fine && limits.bounded && pDC != nullptr) {
        // A box of more than 16 million pixels is not kept: its crowns still settle, only
        // later, where they do not fall on drawn pixels.
        const CRect clip = pDC->GetClipBox();
        const long long area = (static_cast<long long>(clip.right) - clip.left) *
                               (static_cast<long long>(clip.bottom) - clip.top);
        if (clip.right > clip.left && clip.bottom > clip.top && area <= 4096LL * 4096) {
            drawnBox = clip;
        }
    }
    DrawLevel(x1, y1, x2, y2, 0.0, level, depth);
}

double PythagorasTreeFractal::SubLineRatio() const {
    return std::max(Flag(0) != 0 ? SpanOverBase(3, 4, 1) : 0.0,
                    Flag(1) != 0 ? SpanOverBase(4, 5, 1) : 0.0);
}
