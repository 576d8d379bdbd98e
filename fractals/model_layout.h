// A model laid out at once onto a line, for the fast paths of the kinds: its points read once
// when a drawing begins (each point that repeats an earlier one laid where that one is), then laid
// onto a line in doubles, x and y side by side, with their device pixels.
#pragma once

#include "fractals/canvas_transform.h"
#include "fractals/geometry.h"
#include "platform/vector_ops.h"

#include <array>
#include <cstddef>
#include <cstdint>

class ModelLayout {
public:
    // Reads the model whose base runs from point 0 to point baseEnd, and its flags.
    void Prepare(const PointList& points, const FlagList& flags, int baseEnd);

    // The length of the model's base, by which Lay scales it.
    double LayBaseLength() const { return layBaseLength; }
    // The greatest distance between two model points over the base's length: a laid figure spans
    // at most this many line lengths each way (infinite where not finite, or where a point's
    // weight is not 1); and the greatest distance of a point from the model's origin over it.
    double Diameter() const { return diameter; }
    double Farthest() const { return farthest; }
    // Lays the model onto the line (x1, y1)-(x2, y2) at once in doubles, as a step would lay
    // it: scaled by the line over the base and turned by the line's direction, or, for
    // bySlope, by its slope alone (half a turn away for a line running right to left, as for
    // lines laid without a correction); mirrored, the model's y is taken negated first. Point p
    // goes to (p.x * alongX - p.y * alongY + p.w * x1,
    // p.x * alongY + p.y * alongX + p.w * y1), where (alongX, alongY) is the line over the
    // base's length, stored as the drawing stores it, into xs and ys (where given) and its
    // device pixel into device. A point with the very bits of an earlier one is laid where that
    // one is. Only where CanLayModel(). Answers the extent of the points.
    static constexpr int kMostPoints = 16;
    struct Extent {
        double width = 0.0;
        double height = 0.0;
    };
    Extent Lay(double x1, double y1, double x2, double y2, bool bySlope, bool mirrored,
               bool precise, const CanvasTransform& canvas, double* xs, double* ys,
               CPoint* device) const;
    // Whether LayFour lays the drawing's model: four points of weight 1, none with the bits of
    // another.
    bool LaysFourPoints() const { return pointCount == 4 && laidCount == 4 && laidWOne; }
    // LayModel of such a model onto the line from start to end (x and y side by side), by the
    // line's direction: the same points, device pixels and corners, for a caller that has made
    // sure every point is a number well inside the device's range. `to` is the canvas's ForPairs().
    struct FourLaid {
        vec::Doubles at[4];
        std::array<CPoint, 4> device;
        vec::Doubles low, high;
    };
    // The line over the base and across it, x and y side by side, by which a model is laid
    // onto the line from start to end: (x1 + x * alongX - y * alongY, y1 + x * alongY +
    // y * alongX), mirrored with -y. Mirrored, -y * a is y * -a, the same number.
    struct LaidAxes {
        vec::Doubles along, across;
    };
    [[gnu::always_inline]] LaidAxes AxesOf(vec::Doubles start, vec::Doubles end,
                                           bool mirrored) const {
        const vec::Doubles along = vec::Div(vec::Sub(end, start), vec::Both(layBaseLength));
        return {along,
                vec::Xor(vec::Swapped(along), mirrored ? vec::XY(0.0, -0.0) : vec::XY(-0.0, 0.0))};
    }
    template <bool kPrecise>
    [[gnu::always_inline]] vec::Doubles LaidPointAt(std::size_t k, const LaidAxes& axes,
                                                    vec::Doubles start) const {
        return LaidXY<kPrecise, true>(laidPoints[k], axes, start);
    }
    template <bool kPrecise>
    [[gnu::always_inline]] void LayFour(vec::Doubles start, vec::Doubles end, bool mirrored,
                                        const CanvasTransform::SideBySide& to,
                                        FourLaid& laid) const {
        const LaidAxes axes = AxesOf(start, end, mirrored);
        for (std::size_t k = 0; k < 4; ++k) {
            laid.at[k] = LaidPointAt<kPrecise>(k, axes, start);
            vec::StoreTwoInts(&laid.device[k],
                              vec::Truncate(CanvasTransform::DeviceCoordinates(laid.at[k], to)));
        }
        laid.low = vec::Min(laid.at[3], vec::Min(laid.at[2], vec::Min(laid.at[1], laid.at[0])));
        laid.high = vec::Max(laid.at[3], vec::Max(laid.at[2], vec::Max(laid.at[1], laid.at[0])));
    }
    // The device pixels alone of what LayFour lays, each x and y in the low half.
    template <bool kPrecise>
    [[gnu::always_inline]] void LayFourPixels(vec::Doubles start, vec::Doubles end, bool mirrored,
                                              const CanvasTransform::SideBySide& to,
                                              vec::Ints (&pixels)[4]) const {
        const LaidAxes axes = AxesOf(start, end, mirrored);
        for (std::size_t k = 0; k < 4; ++k) {
            pixels[k] = vec::Truncate(
                CanvasTransform::DeviceCoordinates(LaidPointAt<kPrecise>(k, axes, start), to));
        }
    }
    // Whether a step on the line (x1, y1)-(x2, y2) finds a mapping, as MapToLine does: the
    // line over the model's base is finite.
    bool CanLayOnto(double x1, double y1, double x2, double y2, bool precise) const {
        const double dx = x2 - x1;
        const double dy = y2 - y1;
        // A line shorter than 10^30 bases is laid as a float; the rest are worked out (a NaN
        // too).
        return dx * dx + dy * dy < layShortSquare || LongLineLays(x1, y1, x2, y2, precise);
    }
    // The model's count of points, and whether flag k (under 32)
    // keeps its sub-figure; found when the drawing begins.
    int LaidPointCount() const { return laidCount + repeatedCount; }
    bool KeptWhileLaying(int k) const { return (keptFlags >> k & 1u) != 0; }
    // Whether the model can be laid out by Lay: its base has a length and it has at most
    // kMostPoints points.
    bool CanLayModel() const { return layBaseLength > 0.0 && pointCount <= kMostPoints; }

private:
    // LayModel's points, once the line over the base (along) and across it are known, for a
    // drawing that stores doubles (kPrecise) or 32-bit floats, and a model whose points all
    // have w = 1 (kWOne). Answers the low and the high corner of the laid points.
    struct LaidCorners {
        vec::Doubles low, high;
    };
    template <bool kPrecise, bool kWOne>
    LaidCorners LayPoints(const LaidAxes& axes, vec::Doubles origin, const CanvasTransform& canvas,
                          double* xs, double* ys, CPoint* device) const;
    // A laid point: p.x * along + p.y * across + p.w * origin (origin itself where w is 1),
    // stored as the drawing stores it.
    struct LaidPoint;
    template <bool kPrecise, bool kWOne>
    [[gnu::always_inline]] static vec::Doubles LaidXY(const LaidPoint& p, const LaidAxes& axes,
                                                      vec::Doubles origin) {
        const vec::Doubles turned = vec::Add(vec::Mul(vec::Load(p.x.data()), axes.along),
                                             vec::Mul(vec::Load(p.y.data()), axes.across));
        const vec::Doubles xy =
            vec::Add(turned, kWOne ? origin : vec::Mul(vec::Load(p.w.data()), origin));
        return kPrecise ? xy : vec::AsFloats(xy);
    }
    // CanLayOnto for a line of 10^30 bases or more, or one that is not finite.
    bool LongLineLays(double x1, double y1, double x2, double y2, bool precise) const;
    int pointCount = 0;
    // The length of the model's base, found when a drawing begins.
    double layBaseLength = 0.0;
    double diameter = 0.0;
    double farthest = 0.0;
    // The square of a length of 10^30 bases, below which a line is surely laid (0 where that
    // does not fit a double).
    double layShortSquare = 0.0;
    // What LayModel lays: each point that repeats no earlier one, in doubles, with its place in
    // the model; and each point that does, with the place of the earlier one.
    // Each number is kept twice, to multiply x and y side by side.
    struct LaidPoint {
        alignas(16) std::array<double, 2> x{}, y{}, w{};
        int index = 0;
    };
    std::array<LaidPoint, kMostPoints> laidPoints{};
    int laidCount = 0;
    // Whether every laid point has w = 1, so that w * (x1, y1) is (x1, y1) itself.
    bool laidWOne = false;
    std::array<std::array<int, 2>, kMostPoints> repeatedPoints{};
    int repeatedCount = 0;
    // Bit k: whether flag k (under 32) keeps its sub-figure.
    std::uint32_t keptFlags = 0;
};
