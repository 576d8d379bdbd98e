// The Sierpinski curve's fast paths: a sub-curve of a few pixels laid out at once, level by level,
// in doubles side by side, with its pixels gathered, instead of a step of the general recursion
// for every piece.
#include "fractals/curves.h"

#include <array>
#include <cmath>
#include <cstddef>

void SierpinskiCurveFractal::DrawSmallCurve(double x1, double y1, double x2, double y2, int parity,
                                            int level, int depth) {
    // What DrawLevel does with a sub-curve, the model laid by LayModel rather than by the step's
    // mapping, without its intermediate roundings: a point moves by far less than a thousandth
    // of a pixel, so only a point that close to a pixel's edge can land in the pixel beside.
    // Sub-curves are laid with the correction of sub-lines, so by their line's direction.
    if (!budget.TakeStep(x1, y1, x2, y2, level) || !CanLayOnto(x1, y1, x2, y2)) {
        return;
    }
    UseInk();
    const int n = modelLayout.LaidPointCount();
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
    int kept = 0;
    for (int k = 0; k < 3; ++k) {
        kept += modelLayout.KeptWhileLaying(k) ? 1 : 0;
    }
    int index = 0;
    if (modelLayout.KeptWhileLaying(0)) {
        const ChildPlace child(*this, index++, kept);
        DrawSmallCurve(xs[0], ys[0], xs[1], ys[1], next, level + 1, depth);
    }
    if (modelLayout.KeptWhileLaying(1)) {
        const ChildPlace child(*this, index++, kept);
        DrawSmallCurve(xs[1], ys[1], xs[2], ys[2], (next + 1) % 2, level + 1, depth);
    }
    if (modelLayout.KeptWhileLaying(2)) {
        const ChildPlace child(*this, index++, kept);
        DrawSmallCurve(xs[2], ys[2], xs[3], ys[3], next, level + 1, depth);
    }
}

bool SierpinskiCurveFractal::DrawSmallCurveAtOnce(double x1, double y1, double x2, double y2,
                                                  int parity, int level, int depth) {
    if (!gathering.Enabled() || !modelLayout.LaysFourPoints()) {
        return false;
    }
    int branches = 0;
    for (int k = 0; k < 3; ++k) {
        branches += modelLayout.KeptWhileLaying(k) ? 1 : 0;
    }
    const SubtreeBound bound = BoundSubtree(x1, y1, x2, y2, level, depth, branches);
    // Each step draws at most its three edges, and what is gathered counts once it is drawn.
    if (bound.steps < 0 || !budget.HasRoomFor(4 * bound.steps + gathering.Pending(), level)) {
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
    modelLayout.LayFourPixels<kPrecise>(start, end, parity == 1, run.to, pixels);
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
    CPoint* const room = gathering.Room(3);
    const int leaves0 = (stays & 3) != 3 ? 1 : 0;
    const int leaves1 = (stays & 12) != 12 ? 1 : 0;
    const int leaves2 = (stays & 48) != 48 ? 1 : 0;
    vec::StoreTwoInts(room, pixels[0]);
    vec::StoreTwoInts(room + leaves0, pixels[1]);
    vec::StoreTwoInts(room + leaves0 + leaves1, pixels[2]);
    gathering.Gathered(leaves0 + leaves1 + leaves2);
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
    modelLayout.LayFour<kPrecise>(start, end, parity == 1, run.to, laid);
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
        if (!modelLayout.KeptWhileLaying(k)) {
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
