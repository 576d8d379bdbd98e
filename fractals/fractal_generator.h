// The generator base class: the model, the canvas, the device context and the operations every
// kind shares. It is also the generator of the Sierpinski triangle by cutting.
#pragma once

#include "fractals/drawing_budget.h"
#include "fractals/geometry.h"
#include "fractals/line_turn.h"
#include "fractals/model_dimension.h"
#include "platform/cdc.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "platform/vector_ops.h"

// The canvas point held x and y side by side.
inline CanvasPoint CanvasPointOf(vec::Doubles xy) {
    return {vec::X(xy), vec::Y(xy), 1.0};
}

// The scale, rotation and translation that lay a model's base onto a line. At the window's own
// line each is a 32-bit float and so is every result; a precise mapping keeps doubles throughout.
struct LineMapping {
    double scale = 1.0;
    double cosA = 1.0;
    double sinA = 0.0;
    double tx = 0.0;
    double ty = 0.0;
    bool precise = false;

    // The same as Transform by the scaling, then the rotation, then the translation matrix, each
    // result stored as a 32-bit float, without the products by the matrices' zeros and ones. For
    // finite points the results are identical. A precise mapping rounds nothing.
    // The three matrices one after the other, for points that are not finite.
    CanvasPoint ByMatrices(ModelPoint p) const;

    [[gnu::always_inline]] CanvasPoint Apply(ModelPoint p) const {
        return precise ? ApplyPrecise(p) : ApplyStored(p);
    }
    [[gnu::always_inline]] CanvasPoint ApplyPrecise(ModelPoint p) const {
        const double x = static_cast<double>(p.x) * scale;
        const double y = static_cast<double>(p.y) * scale;
        return {x * cosA - y * sinA + p.w * tx, x * sinA + y * cosA + p.w * ty, p.w};
    }
    [[gnu::always_inline]] CanvasPoint ApplyStored(ModelPoint p) const {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.w)) [[unlikely]] {
            return ByMatrices(p);
        }
        const double s = scale;
        const double c = cosA;
        const double n = sinA;
        const double scaledX = static_cast<float>(p.x * s);
        const double scaledY = static_cast<float>(p.y * s);
        const double w = p.w;
        const double turnedX = static_cast<float>(scaledX * c - scaledY * n);
        const double turnedY = static_cast<float>(scaledX * n + scaledY * c);
        return {static_cast<float>(turnedX + w * tx), static_cast<float>(turnedY + w * ty), p.w};
    }
};

// How far right of the start label the depth label stands, and how far left of the line's end
// the end label is placed from.
constexpr int kDepthLabelOffset = 30;

// How a kind lays its model onto the line of a step.
struct StepLayout {
    int baseEnd = 1;              // the model's base runs from point 0 to this point
    double angleCorrection = 0.0; // added to the line's angle when it runs right to left
    bool mirrorY = false;         // the model is laid mirrored across its base
};

// What the caller of a drawing sets before Draw: the work it may do and whether it is bounded
// by detail. A bounded drawing subdivides no figure smaller than a pixel, draws such a figure as
// its pixels and skips what cannot reach the canvas; an exact one subdivides everything down to
// the depth. Both stop at the work budget and the deepest level.
struct DrawingLimits {
    long long work = kWorkBudget;
    bool bounded = false;
    // A bounded drawing lets figures smaller than a pixel grow on until what grows on them
    // settles (see FractalInputs::fine).
    bool fine = false;
    // Set from another thread to stop the drawing; nullptr for a drawing that runs to its end.
    const std::atomic<bool>* cancel = nullptr;
};

class FractalGenerator {
public:
    FractalGenerator() = default;
    FractalGenerator(const FractalGenerator&) = delete;
    FractalGenerator& operator=(const FractalGenerator&) = delete;
    virtual ~FractalGenerator() = default;

    // Set by whoever draws with the generator, before the first drawing call. dc is borrowed.
    CDC* dc = nullptr;
    float height = 0.0f;
    float width = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;

    PointList points;
    FlagList flags;
    CanvasList mappedPoints;

    // Whether mapped points keep the whole of a double: set for a view closer than the window's
    // own line, where 32-bit floats could no longer tell neighbouring pixels apart. Otherwise
    // every mapped coordinate is stored as a 32-bit float.
    bool precise = false;
    // A coordinate as the drawing stores it.
    double Stored(double value) const {
        return precise ? value : static_cast<double>(static_cast<float>(value));
    }

    DrawingLimits limits;
    // The budget of the drawing under way, or of the last one.
    const DrawingBudget& Budget() const { return budget; }

    // Empties mappedPoints and refills it with every model point mapped onto the line: scaled by
    // the line's length over the base's (point 0 to point baseEnd), turned by the line's angle
    // and moved by (x1, y1). A model whose point 0 is the origin thus starts on (x1, y1).
    // Returns false, leaving mappedPoints empty, when the model has no point baseEnd or its base
    // has length 0: such a model has no finite scale and nothing of it can be drawn.
    bool MapToLine(double x1, double y1, double x2, double y2, int baseEnd, double angleCorrection,
                   bool mirrorY);
    // The mapping MapToLine applies, or nothing where it would map nothing.
    std::optional<LineMapping> MappingOnto(double x1, double y1, double x2, double y2, int baseEnd,
                                           double angleCorrection) const;

    // Device pixel of a point in canvas units.
    CPoint ToDevice(double x, double y) const {
        return {TruncToDevice(x + xOffset),
                TruncToDevice(static_cast<double>(height) - y - yOffset)};
    }
    CPoint ToDevice(const CanvasPoint& p) const { return ToDevice(p.x, p.y); }
    // The device pixels of count points, the same as ToDevice gives one by one.
    void ToDevice(const CanvasPoint* points, int count, CPoint* pixels) const;
    // What takes canvas points to device coordinates, x and y side by side: x + xOffset, and
    // height - y - yOffset formed as (-y + height) - yOffset, the same numbers. Made once before
    // a loop over points.
    struct DeviceShift {
        vec::Doubles shift, lift;
    };
    DeviceShift ShiftToDevice() const {
        return {vec::XY(static_cast<double>(xOffset), static_cast<double>(height)),
                vec::XY(0.0, static_cast<double>(yOffset))};
    }
    static vec::Doubles DeviceCoordinates(vec::Doubles xy, const DeviceShift& to) {
        return vec::Sub(vec::Add(vec::Mul(xy, vec::XY(1.0, -1.0)), to.shift), to.lift);
    }
    // Whether both device coordinates lie well inside the int range, so that they convert
    // without the checks of the general conversion.
    static bool WellInside(vec::Doubles device) {
        const vec::Doubles size = vec::AndNot(vec::Both(-0.0), device);
        return vec::SignBits(vec::Less(size, vec::Both(1073741824.0))) == 3; // 2^30
    }
    // The device pixel of a canvas point, x and y side by side, as ToDevice finds it.
    CPoint DevicePixel(vec::Doubles xy, const DeviceShift& to) const {
        const vec::Doubles device = DeviceCoordinates(xy, to);
        if (WellInside(device)) [[likely]] {
            const vec::Ints whole = vec::Truncate(device);
            return {vec::FirstInt(whole), vec::SecondInt(whole)};
        }
        return ToDevice(vec::X(xy), vec::Y(xy));
    }

    // Whether a step whose first mapped point is (x0, y0) may go on to the next level: only
    // below the canvas top and left of its right edge. A comparison with NaN fails. A view
    // drops the canvas rule, so that zooming out shows the whole figure; the budget's reach test
    // still skips what cannot be seen.
    bool CanvasAllows(double x0, double y0) const {
        if (!canvasRule) {
            return x0 == x0 && y0 == y0; // not NaN
        }
        return height - y0 > 0 && x0 < width;
    }
    // Whether the canvas rule holds: in the window's own picture, not in a view.
    bool canvasRule = true;

    // Flag k of the model, or 0 (cut) where the model has no such flag.
    int Flag(int k) const { return k >= 0 && k < flags.GetSize() ? flags[k] : 0; }
    // The length of the model line from point i to point j over the base's length; 0 where the
    // model has no such points.
    double SpanOverBase(int i, int j, int baseEnd) const;
    // The longest kept sub-segment (points i to i + 1, flag i) over the base's length.
    double SegmentRatio(int baseEnd) const;

    void FillTriangle(const CanvasList& list);
    void FillQuad(const CanvasList& list);
    void DrawPolyline(const CanvasList& list);
    void DrawLabels(CDC* pDC, int startLabel, int endLabel, int endLabelX, int depth);

    // The Sierpinski triangle by cutting.
    void LoadDefaultModel();
    // The pieces of a model, each laid as DrawLevel lays it.
    ModelPieces PiecesOf(const CustomModel& model) const;
    void DrawLevel(double x1, double y1, double x2, double y2, int level, int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // One level of the editor's previews: the step entered at level 0 on the line (x1, y)-(x2, y).
    void PreviewLevel(double x1, double y, double x2, int depth) {
        DrawLevel(x1, y, x2, y, 0, depth);
    }
    // The sub-line ratio of the triangle: every corner triangle stands on half a side.
    double SubLineRatio() const { return 0.5; }

    // ---- What the kinds' steps are made of ----

    // Starts a drawing onto pDC within the caller's limits: what can be seen of the canvas, and
    // how far a subtree can reach from its line's start, from the model's base end and the ratio
    // of a sub-line to its line; risesUp for kinds whose levels climb, which therefore never
    // come back through the bottom.
    void BeginDrawing(CDC* pDC, int baseEnd, double ratio, bool risesUp);

    // One step of a kind's recursion on the line (x1, y1)-(x2, y2): the budget allows it, the
    // model is mapped onto the line, and drawLevel() draws what this level shows and answers
    // whether the step goes on (its figure is not below a pixel and the model has the points
    // the kind reads). Below the depth, and while the figure starts inside the canvas,
    // divide() then hands its sub-lines on.
    template <typename DrawLevelFn, typename DivideFn>
    void Step(double x1, double y1, double x2, double y2, int level, int depth,
              const StepLayout& layout, const DrawLevelFn& drawLevel, const DivideFn& divide) {
        if (!budget.TakeStep(x1, y1, x2, y2, level) ||
            !MapToLine(x1, y1, x2, y2, layout.baseEnd, layout.angleCorrection, layout.mirrorY) ||
            !drawLevel()) {
            return;
        }
        const CanvasPoint start = mappedPoints[0];
        if (level >= depth || !CanvasAllows(start.x, start.y)) {
            return;
        }
        divide();
    }

    // Whether the mapped figure is smaller than a pixel (only when bounded).
    bool MappedIsTiny() const;
    // Whether every sub-figure of the mapped figure is smaller than a pixel (only when bounded).
    // Such sub-figures are drawn as pixels by their parent step, without a step of their own.
    bool SubFiguresTiny() const;
    // Whether every sub-figure of the mapped figure is smaller than `pixels` pixels (only when
    // bounded).
    bool SubFiguresBelow(double pixels) const;
    // Draws the outline of the polygon of the list's first count points, each edge shorter than
    // a pixel.
    void PlotOutline(const CanvasList& list, int count);
    // Draws a closed sub-figure smaller than a pixel as its outline would draw, within the budget.
    void PlotSubFigure(std::initializer_list<CanvasPoint> corners);
    // Draws a sub-figure smaller than a pixel as its polyline of count points would draw, within
    // the budget.
    void PlotSubPolyline(const CanvasPoint* points, int count);
    // The same for a polyline of count device points.
    void PlotDeviceEdgeStarts(const CPoint* device, int count);
    // Draws the polyline of count device points in black.
    void DrawDevicePolyline(const CPoint* device, int count);
    // Draws a laid-out figure within the budget: its polyline of count device points, or, for
    // a figure smaller than a pixel, what its edges draw.
    void DrawLaidFigure(const CPoint* device, int count, bool tiny);
    // Fills the polygon of count device points in black.
    void FillDevicePolygon(const CPoint* device, int count);
    // Where the device draws by the raster's rules and the pen is the plain black one, keeps
    // the pixels of a polygon within 3 x 3 pixels for DrawGatheredPixels, and returns true:
    // the same pixels its FillDevicePolygon would draw, set many at a time. Returns false,
    // keeping nothing, for any other polygon or device.
    bool GatherSmallPolygon(const CPoint* device, int count);
    // The most pixels gathered before they are drawn.
    static constexpr int kMostGatheredPixels = 512;
    // Draws the pixels gathered since the last call. They are gathered only where the pen is
    // the plain black one, so that every figure of the drawing is black and they may be set
    // after others; a window's drawing sets the rest when the kind's Draw returns, before
    // anything else is drawn.
    void DrawGatheredPixels();
    // The length of the model's base, by which LayModel scales it.
    double LayBaseLength() const { return layBaseLength; }
    // Where GatherSmallPolygon gathers, room for `most` black pixels to be drawn with those it
    // gathers (drawing what is gathered first where there is not), and Gathered says how many
    // were written there; null where it does not gather. The starts of edges under a pixel
    // (GatherEdgeStarts) are gathered there too.
    CPoint* GatherRoom(int most) {
        if (!gatherSmallPolygons) {
            return nullptr;
        }
        if (gatheredCount + most > static_cast<int>(gatheredPixels.size())) {
            DrawGatheredPixels();
        }
        return gatheredPixels.data() + gatheredCount;
    }
    void Gathered(int count) { gatheredCount += count; }
    // Whether GatherSmallPolygon gathers on this drawing's device.
    bool GathersSmallPolygons() const { return gatherSmallPolygons; }
    // Lays the model onto the line (x1, y1)-(x2, y2) at once in doubles, as a step would lay
    // it: scaled by the line over the base and turned by the line's direction, or, for
    // bySlope, by its slope alone (half a turn away for a line running right to left, as for
    // lines laid without a correction); mirrored, the model's y is taken negated first. Point p
    // goes to (p.x * alongX - p.y * alongY + p.w * x1,
    // p.x * alongY + p.y * alongX + p.w * y1), where (alongX, alongY) is the line over the
    // base's length, stored as the drawing stores it, into xs and ys (where given) and its
    // device pixel into device. A point with the very bits of an earlier one is laid where that
    // one is. Only during a drawing, and where CanLayModel(). Answers the extent of the points.
    static constexpr int kMostLaidPoints = 16;
    struct Extent {
        double width = 0.0;
        double height = 0.0;
    };
    Extent LayModel(double x1, double y1, double x2, double y2, bool bySlope, bool mirrored,
                    double* xs, double* ys, CPoint* device) const;
    // Whether LayFour lays the drawing's model: four points of weight 1, none with the bits of
    // another.
    bool LaysFourPoints() const { return points.GetSize() == 4 && laidCount == 4 && laidWOne; }
    // LayModel of such a model onto the line from start to end (x and y side by side), by the
    // line's direction: the same points, device pixels and corners, for a caller that has made
    // sure every point is a number well inside the device's range. `to` is ShiftToDevice().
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
                                        const DeviceShift& to, FourLaid& laid) const {
        const LaidAxes axes = AxesOf(start, end, mirrored);
        for (std::size_t k = 0; k < 4; ++k) {
            laid.at[k] = LaidPointAt<kPrecise>(k, axes, start);
            vec::StoreTwoInts(&laid.device[k], vec::Truncate(DeviceCoordinates(laid.at[k], to)));
        }
        laid.low = vec::Min(laid.at[3], vec::Min(laid.at[2], vec::Min(laid.at[1], laid.at[0])));
        laid.high = vec::Max(laid.at[3], vec::Max(laid.at[2], vec::Max(laid.at[1], laid.at[0])));
    }
    // The device pixels alone of what LayFour lays, each x and y in the low half.
    template <bool kPrecise>
    [[gnu::always_inline]] void LayFourPixels(vec::Doubles start, vec::Doubles end, bool mirrored,
                                              const DeviceShift& to, vec::Ints (&pixels)[4]) const {
        const LaidAxes axes = AxesOf(start, end, mirrored);
        for (std::size_t k = 0; k < 4; ++k) {
            pixels[k] = vec::Truncate(DeviceCoordinates(LaidPointAt<kPrecise>(k, axes, start), to));
        }
    }
    // The most steps a bounded drawing takes on the line (x1, y1)-(x2, y2) at `level` and below
    // it, down to `depth`, where each step hands on at most `branches` sub-lines and stops once
    // its figure is smaller than a pixel, and the length of a line below it shorter than which
    // the figure laid onto the line is surely smaller than a pixel; steps -1 where that cannot be
    // told (sub-lines that do not shrink, a line that is not finite or reaches past 2^29 pixels,
    // or more than a million steps). Every point laid below it is then a number well inside the
    // device's range.
    struct SubtreeBound {
        long long steps = -1;
        double tinyLength = 0.0;
    };
    SubtreeBound BoundSubtree(double x1, double y1, double x2, double y2, int level, int depth,
                              int branches) const;
    // Whether a step on the line (x1, y1)-(x2, y2) finds a mapping, as MapToLine does: the
    // line over the model's base is finite.
    bool CanLayOnto(double x1, double y1, double x2, double y2) const {
        const double dx = x2 - x1;
        const double dy = y2 - y1;
        // A line shorter than 10^30 bases is laid as a float; the rest are worked out (a NaN
        // too).
        return dx * dx + dy * dy < layShortSquare || LongLineLays(x1, y1, x2, y2);
    }
    // While a drawing lays the model out: its count of points, and whether flag k (under 32)
    // keeps its sub-figure; found when the drawing begins.
    int LaidPointCount() const { return laidCount + repeatedCount; }
    bool KeptWhileLaying(int k) const { return (keptFlags >> k & 1u) != 0; }
    // Set by a drawing that is neither exact nor fine where a figure under a pixel stops growing
    // above the depth, so that a fine drawing would draw more.
    bool growthStopped = false;
    // Whether the drawing's model can be laid out by LayModel: its base has a length and it
    // has at most kMostLaidPoints points.
    bool CanLayModel() const { return layBaseLength > 0.0 && points.GetSize() <= kMostLaidPoints; }
    // Draws a sub-curve smaller than a pixel as the segment from its start to its end would.
    void PlotSegmentStart(const CanvasPoint& from, const CanvasPoint& to);
    // Whether everything a step on the line from start to end and its sub-steps draw, when all
    // of it lies along the line, stays within one device pixel, so that none of it draws
    // anything (only when bounded).
    bool SubtreeInOnePixel(const CanvasPoint& start, const CanvasPoint& end) const;
    // The drawing of one level of a cut-out kind: the mapped figure (its first `corners` points)
    // filled at the drawing level, or drawn as its pixels above it when it is smaller than a
    // pixel. Returns whether it is that small, so the step stops.
    bool FillAtDrawingLevel(int corners, int level, int depth);
    // The drawing of one level of a kind that draws only its deepest level as a polyline: the
    // mapped polyline at the drawing level, or its pixels when it is smaller than a pixel above
    // it. Returns whether it is that small, so the step stops.
    bool DrawCurveLevel(int level, int depth);
    // The drawing of one level of a kind that draws every level as a polyline; returns whether
    // the figure is smaller than a pixel, so the step stops.
    bool DrawEveryLevel();

protected:
    DrawingBudget budget;
    // How many pixels are gathered and not yet drawn.
    int GatheredPending() const { return gatheredCount; }
    // Where the device gathers, gathers the start pixel of each of `edges` edges from device[k]
    // to device[k + 1] whose end lies in another pixel (a pixel may come twice), and returns
    // true; returns false, drawing nothing, where it does not, or for more edges than it takes
    // at once.
    bool GatherEdgeStarts(const CPoint* device, int edges) {
        CPoint* const room = edges <= kMostGatheredEdges ? GatherRoom(edges) : nullptr;
        if (room == nullptr) {
            return false;
        }
        int written = 0;
        for (int k = 0; k < edges; ++k) {
            room[written] = device[k];
            written += device[k + 1] != device[k] ? 1 : 0;
        }
        Gathered(written);
        return true;
    }
    static constexpr int kMostGatheredEdges = 64;
    // Where LayModel's callers take the device pixels of a laid model: they are drawn before
    // anything is laid again, so one place serves every level (and, unlike an array of
    // CPoint on the stack, is not cleared at every call).
    std::array<CPoint, kMostLaidPoints + 1> laidPixels{};

private:
    // MapToLine's mapping of every point, x and y side by side; false, having mapped nothing
    // that counts, for a model with a point that is not finite.
    template <bool kPrecise> bool MapSideBySide(const LineMapping& m, bool mirrorY);
    // LayModel's points, once the line over the base (along) and across it are known, for a
    // drawing that stores doubles (kPrecise) or 32-bit floats, and a model whose points all
    // have w = 1 (kWOne). Answers the low and the high corner of the laid points.
    struct LaidCorners {
        vec::Doubles low, high;
    };
    template <bool kPrecise, bool kWOne>
    LaidCorners LayPoints(const LaidAxes& axes, vec::Doubles origin, double* xs, double* ys,
                          CPoint* device) const;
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
    // Fills the first `corners` points as a polygon, a small one gathered as its pixels: the
    // kinds that fill through here draw what is gathered when their drawing ends.
    void FillCorners(const CanvasList& list, int corners);
    // Draws a polyline smaller than a pixel as the pixels its segments would draw: their starts.
    void PlotPolyline(const CanvasList& list);
    // Draws what the edges of a polyline (closed: a polygon's outline) draw when each is shorter
    // than a pixel.
    void PlotEdgeStarts(const CanvasPoint* points, int count, bool closed);
    // The start pixels of `run` (at most 8) edges between device points, each pixel once.
    void PlotRunStarts(const CPoint* device, int run);

    // CanLayOnto for a line of 10^30 bases or more, or one that is not finite.
    bool LongLineLays(double x1, double y1, double x2, double y2) const;
    // The length of the model's base, found when a drawing begins.
    double layBaseLength = 0.0;
    // The greatest distance between two model points over the base's length: a laid figure spans
    // at most this many line lengths each way (infinite where not finite).
    double layDiameter = 0.0;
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
    std::array<LaidPoint, kMostLaidPoints> laidPoints{};
    int laidCount = 0;
    // Whether every laid point has w = 1, so that w * (x1, y1) is (x1, y1) itself.
    bool laidWOne = false;
    std::array<std::array<int, 2>, kMostLaidPoints> repeatedPoints{};
    int repeatedCount = 0;
    // Bit k: whether flag k (under 32) keeps its sub-figure.
    std::uint32_t keptFlags = 0;
    // Where a polyline, an outline or a filled figure of canvas points is turned into device
    // points, and where the pixels of a run of edge starts are gathered: one place each rather
    // than arrays of CPoint, which are cleared, at every call.
    static constexpr int kDevicePoints = 32;
    std::array<CPoint, kDevicePoints> devicePoints{};
    std::array<CPoint, 8> runPixels{};
    // Small polygons' pixels gathered by GatherSmallPolygon, and whether it may gather them on
    // this drawing's device.
    std::array<CPoint, kMostGatheredPixels> gatheredPixels{};
    int gatheredCount = 0;
    bool gatherSmallPolygons = false;
    // The longest sub-line of a step over its line, set when a drawing begins.
    double subLineRatio = 1.0;
    // Turns found for lines of one slope, running one way, with one correction.
    struct KnownTurn {
        bool valid = false;
        std::uint64_t slopeBits = 0;
        bool leftward = false;
        double correction = 0.0;
        LineTurn turn;
    };
    mutable std::array<KnownTurn, 8> knownTurns{};
    // The extent of the mapped figure, kept by MapToLine.
    double mappedWidth = 0.0;
    double mappedHeight = 0.0;
    // The length of the model's base, found once for the base's two points.
    mutable ModelPoint cachedBaseStart{0, 0, -1};
    mutable ModelPoint cachedBaseEnd{0, 0, -1};
    mutable double cachedBaseLength = 0.0;
};
