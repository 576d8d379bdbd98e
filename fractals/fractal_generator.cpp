#include "fractals/fractal_generator.h"

#include "fractals/line_turn.h"
#include "platform/small_polygon.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

CanvasPoint LineMapping::ByMatrices(ModelPoint p) const {
    const auto f = [](double v) { return static_cast<float>(v); };
    const ModelPoint q = Transform(
        Transform(Transform(p, Matrix3::Scale(f(scale))), Matrix3::Rotation(f(cosA), f(sinA))),
        Matrix3::Translation(f(tx), f(ty)));
    return {q.x, q.y, q.w};
}

std::optional<LineMapping> FractalGenerator::MappingOnto(double x1, double y1, double x2, double y2,
                                                         int baseEnd,
                                                         double angleCorrection) const {
    if (baseEnd < 0 || baseEnd >= points.GetSize()) {
        return std::nullopt;
    }
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double lineLength = std::sqrt(dx * dx + dy * dy);

    const ModelPoint& p = points[0];
    const ModelPoint& q = points[baseEnd];
    if (!(p == cachedBaseStart && q == cachedBaseEnd)) {
        const double bx = static_cast<double>(q.x) - p.x;
        const double by = static_cast<double>(q.y) - p.y;
        cachedBaseLength = std::sqrt(bx * bx + by * by);
        cachedBaseStart = p;
        cachedBaseEnd = q;
    }
    const double scale = Stored(std::fabs(lineLength / std::fabs(cachedBaseLength)));
    if (!std::isfinite(scale)) {
        return std::nullopt;
    }
    if (precise) {
        const PreciseTurn turn = PreciseTurnOf(dx, dy, angleCorrection);
        return LineMapping{scale, turn.cosA, turn.sinA, x1, y1, true};
    }
    // The turn depends on the slope, which way the line runs and the correction alone; a
    // kind's lines run along a few directions, so the turns found last are kept.
    LineTurn turn;
    if (dx != 0.0) {
        const double slope = dy / dx;
        const auto slopeBits = std::bit_cast<std::uint64_t>(slope);
        KnownTurn& known =
            knownTurns[(slopeBits ^ (slopeBits >> 29) ^ (slopeBits >> 51)) % knownTurns.size()];
        if (known.valid && known.slopeBits == slopeBits && known.leftward == (dx < 0.0) &&
            known.correction == angleCorrection) {
            turn = known.turn;
        } else {
            turn = TurnOf(dx, dy, angleCorrection);
            known = {true, slopeBits, dx < 0.0, angleCorrection, turn};
        }
    } else {
        turn = TurnOf(dx, dy, angleCorrection);
    }
    return LineMapping{scale, turn.cosA, turn.sinA, Stored(x1), Stored(y1)};
}

bool FractalGenerator::MapToLine(double x1, double y1, double x2, double y2, int baseEnd,
                                 double angleCorrection, bool mirrorY) {
    const std::optional<LineMapping> mapping =
        MappingOnto(x1, y1, x2, y2, baseEnd, angleCorrection);
    if (!mapping) {
        mappedPoints.RemoveAll();
        mappedWidth = mappedHeight = 0.0;
        return false;
    }
    const int n = points.GetSize();
    mappedPoints.SetSize(n);
    // One loop for each kind of mapping, so that the loop does not ask which at every point.
    // Each point is stored field by field: copied whole, it went through memory in halves and
    // was read back at once, which the processor cannot forward and waits for.
    const auto mapAll = [&](const auto& apply) {
        const ModelPoint* from = &points[0];
        CanvasPoint* to = &mappedPoints[0];
        double left = 0, right = 0, bottom = 0, top = 0;
        for (int i = 0; i < n; ++i) {
            ModelPoint point = from[i];
            if (mirrorY) {
                point.y = -point.y;
            }
            const CanvasPoint mapped = apply(point);
            to[i].x = mapped.x;
            to[i].y = mapped.y;
            to[i].w = mapped.w;
            if (i == 0) {
                left = right = mapped.x;
                bottom = top = mapped.y;
            } else {
                left = std::min(left, mapped.x);
                right = std::max(right, mapped.x);
                bottom = std::min(bottom, mapped.y);
                top = std::max(top, mapped.y);
            }
        }
        mappedWidth = Stored(right - left);
        mappedHeight = Stored(top - bottom);
    };
    const LineMapping m = *mapping;
    if (m.precise ? MapSideBySide<true>(m, mirrorY) : MapSideBySide<false>(m, mirrorY)) {
        return true;
    }
    if (m.precise) {
        mapAll([&m](ModelPoint p) { return m.ApplyPrecise(p); });
    } else {
        mapAll([&m](ModelPoint p) { return m.ApplyStored(p); });
    }
    return true;
}

namespace {

static_assert(offsetof(ModelPoint, y) == offsetof(ModelPoint, x) + sizeof(float),
              "a model point's y follows its x");

// The mapping of one model point, x and y side by side.
template <bool kPrecise>
[[gnu::always_inline]] inline vec::Doubles
MapPair(const ModelPoint& point, vec::Doubles flipY, vec::Doubles scale, vec::Doubles cosSin,
        vec::Doubles sinCos, vec::Doubles move, vec::Doubles& unordered) {
    const auto store = [](vec::Doubles value) { return kPrecise ? value : vec::AsFloats(value); };
    const vec::Doubles negateX = vec::XY(-0.0, 0.0);
    // x and y read together, through the vector type that may alias any object and lie at any
    // address.
    const vec::Doubles xy = vec::Xor(vec::LoadTwoFloats(&point.x), flipY);
    const vec::Doubles w = vec::Both(static_cast<double>(point.w));
    // x * 0, y * 0 and w * 0 are NaN exactly where x, y or w is not finite.
    unordered =
        vec::Or(unordered, vec::Unordered(vec::Mul(xy, vec::Zero()), vec::Mul(w, vec::Zero())));
    const vec::Doubles scaled = store(vec::Mul(xy, scale));
    const vec::Doubles a = vec::Mul(vec::Xs(scaled, scaled), cosSin);
    const vec::Doubles b = vec::Mul(vec::Ys(scaled, scaled), sinCos);
    const vec::Doubles turned = store(vec::Add(a, vec::Xor(b, negateX)));
    return store(vec::Add(turned, vec::Mul(w, move)));
}

} // namespace

template <bool kPrecise> bool FractalGenerator::MapSideBySide(const LineMapping& m, bool mirrorY) {
    // The same operations as LineMapping::ApplyStored and ApplyPrecise, in the same order, on x
    // and y side by side: x * c - y * n is formed as x * c + -(y * n), which is the same number.
    // The extent's min and max pick as std::min and std::max do. A model with a point that is
    // not finite goes through the point by point mapping instead.
    const int n = points.GetSize();
    const ModelPoint* from = &points[0];
    CanvasPoint* to = &mappedPoints[0];
    const vec::Doubles scale = vec::Both(m.scale);
    const vec::Doubles cosSin = vec::XY(m.cosA, m.sinA);
    const vec::Doubles sinCos = vec::XY(m.sinA, m.cosA);
    const vec::Doubles flipY = vec::XY(0.0, mirrorY ? -0.0 : 0.0);
    const vec::Doubles move = vec::XY(m.tx, m.ty);
    vec::Doubles unordered = vec::Zero();
    const auto mapOne = [&](int i) {
        const vec::Doubles mapped =
            MapPair<kPrecise>(from[i], flipY, scale, cosSin, sinCos, move, unordered);
        vec::StoreX(&to[i].x, mapped);
        vec::StoreY(&to[i].y, mapped);
        to[i].w = static_cast<double>(from[i].w);
        return mapped;
    };
    vec::Doubles low = mapOne(0);
    vec::Doubles high = low;
    for (int i = 1; i < n; ++i) {
        const vec::Doubles mapped = mapOne(i);
        low = vec::Min(mapped, low);
        high = vec::Max(mapped, high);
    }
    if (vec::SignBits(unordered) != 0) {
        return false;
    }
    const vec::Doubles extent = vec::Sub(high, low);
    mappedWidth = Stored(vec::X(extent));
    mappedHeight = Stored(vec::Y(extent));
    return true;
}

void FractalGenerator::ToDevice(const CanvasPoint* points, int count, CPoint* pixels) const {
    const DeviceShift to = ShiftToDevice();
    for (int i = 0; i < count; ++i) {
        pixels[i] = DevicePixel(vec::XY(points[i].x, points[i].y), to);
    }
}

void FractalGenerator::FillCorners(const CanvasList& list, int corners) {
    if (dc == nullptr || list.GetSize() < corners) {
        return;
    }
    CPoint* const device = devicePoints.data();
    ToDevice(list.GetData(), corners, device);
    if (!GatherSmallPolygon(device, corners)) {
        FillDevicePolygon(device, corners);
    }
}

FractalGenerator::Extent FractalGenerator::LayModel(double x1, double y1, double x2, double y2,
                                                    bool bySlope, bool mirrored, double* xs,
                                                    double* ys, CPoint* device) const {
    const int n = std::min(points.GetSize(), kMostLaidPoints);
    if (n == 0) {
        return {};
    }
    const double flip = bySlope && x2 - x1 < 0.0 ? -1.0 : 1.0;
    // x and y side by side. Laid by slope, a line running right to left is laid half round:
    // -(d / base) is (-d) / base, the same number, and so is the rest negated.
    const vec::Doubles origin = vec::XY(x1, y1);
    LaidAxes axes = AxesOf(origin, vec::XY(x2, y2), mirrored);
    if (flip < 0.0) {
        const vec::Doubles negate = vec::Both(-0.0);
        axes = {vec::Xor(axes.along, negate), vec::Xor(axes.across, negate)};
    }
    double spareX[kMostLaidPoints];
    double spareY[kMostLaidPoints];
    if (xs == nullptr) {
        xs = spareX;
        ys = spareY;
    }
    const auto [low, high] =
        precise ? (laidWOne ? LayPoints<true, true>(axes, origin, xs, ys, device)
                            : LayPoints<true, false>(axes, origin, xs, ys, device))
                : (laidWOne ? LayPoints<false, true>(axes, origin, xs, ys, device)
                            : LayPoints<false, false>(axes, origin, xs, ys, device));
    for (int k = 0; k < repeatedCount; ++k) {
        const auto [i, earlier] = repeatedPoints[static_cast<std::size_t>(k)];
        xs[i] = xs[earlier];
        ys[i] = ys[earlier];
        device[i] = device[earlier];
    }
    const vec::Doubles extent = vec::Sub(high, low);
    return {vec::X(extent), vec::Y(extent)};
}

template <bool kPrecise, bool kWOne>
FractalGenerator::LaidCorners FractalGenerator::LayPoints(const LaidAxes& axes, vec::Doubles origin,
                                                          double* xs, double* ys,
                                                          CPoint* device) const {
    const DeviceShift to = ShiftToDevice();
    vec::Doubles unordered = vec::Zero();
    const auto lay = [&](const LaidPoint& p) {
        const vec::Doubles xy = LaidXY<kPrecise, kWOne>(p, axes, origin);
        vec::StoreX(&xs[p.index], xy);
        vec::StoreY(&ys[p.index], xy);
        unordered = vec::Or(unordered, vec::Unordered(xy, xy));
        // Truncated at once; a point outside the range where that is the device pixel is worked
        // out again below.
        vec::StoreTwoInts(&device[p.index], vec::Truncate(DeviceCoordinates(xy, to)));
        return xy;
    };
    vec::Doubles low = lay(laidPoints[0]);
    vec::Doubles high = low;
    const int count = laidCount;
    for (int k = 1; k < count; ++k) {
        const vec::Doubles xy = lay(laidPoints[static_cast<std::size_t>(k)]);
        low = vec::Min(xy, low);
        high = vec::Max(xy, high);
    }
    // The device's x grows with x and its y falls with y: where the corners lie well inside the
    // int range, every point does.
    if (vec::SignBits(unordered) != 0 || !WellInside(DeviceCoordinates(low, to)) ||
        !WellInside(DeviceCoordinates(high, to))) [[unlikely]] {
        for (int k = 0; k < laidCount; ++k) {
            const int i = laidPoints[static_cast<std::size_t>(k)].index;
            device[i] = DevicePixel(vec::XY(xs[i], ys[i]), to);
        }
    }
    return {low, high};
}

bool FractalGenerator::LongLineLays(double x1, double y1, double x2, double y2) const {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::isfinite(Stored(std::sqrt(dx * dx + dy * dy) / layBaseLength));
}

void FractalGenerator::FillDevicePolygon(const CPoint* device, int count) {
    if (dc == nullptr) {
        return;
    }
    CBrush black(RGB(0, 0, 0));
    CBrush* previous = dc->SelectObject(&black);
    dc->Polygon(device, count);
    dc->SelectObject(previous);
}

bool FractalGenerator::GatherSmallPolygon(const CPoint* device, int count) {
    if (count > kSmallPolygonCorners) {
        return false;
    }
    CPoint* const room = GatherRoom(2 * count + 1);
    if (room == nullptr) {
        return false;
    }
    bool middleInside = false;
    const int outlineCount = SmallPolygonPixels(device, count, room, &middleInside);
    if (outlineCount < 0) {
        return false;
    }
    Gathered(outlineCount + (middleInside ? 1 : 0));
    return true;
}

void FractalGenerator::DrawGatheredPixels() {
    if (dc != nullptr && gatheredCount > 0) {
        dc->SetPixels(gatheredPixels.data(), gatheredCount, RGB(0, 0, 0));
    }
    gatheredCount = 0;
}

void FractalGenerator::FillTriangle(const CanvasList& list) {
    FillCorners(list, 3);
}

void FractalGenerator::FillQuad(const CanvasList& list) {
    FillCorners(list, 4);
}

void FractalGenerator::DrawPolyline(const CanvasList& list) {
    if (dc == nullptr || list.IsEmpty()) {
        return;
    }
    // A model of a few points goes to the device at once; a longer one in pieces that share
    // their ends.
    constexpr int kPiece = kDevicePoints;
    CPoint* const device = devicePoints.data();
    const CanvasPoint* points = list.GetData();
    const int n = list.GetSize();
    for (int first = 0;; first += kPiece - 1) {
        const int count = std::min(kPiece, n - first);
        ToDevice(points + first, count, device);
        DrawDevicePolyline(device, count);
        if (first + count >= n) {
            break;
        }
    }
}

void FractalGenerator::DrawLaidFigure(const CPoint* device, int count, bool tiny) {
    if (!budget.HasRoom()) {
        return;
    }
    if (tiny) {
        PlotDeviceEdgeStarts(device, count);
    } else {
        DrawDevicePolyline(device, count);
    }
}

void FractalGenerator::DrawDevicePolyline(const CPoint* device, int count) {
    if (dc == nullptr || count < 1) {
        return;
    }
    // A polyline each of whose edges ends in its start pixel or one beside it draws the start
    // pixel of each edge that leaves its pixel, and nothing else: gathered where the device
    // gathers.
    if (count >= 2 && count - 1 <= kMostGatheredEdges && gatherSmallPolygons) {
        const auto beside = [](int from, int to) {
            return static_cast<std::uint64_t>(std::int64_t{to} - from + 1) <= 2u;
        };
        bool near = true;
        for (int k = 0; k + 1 < count; ++k) {
            near &= beside(device[k].x, device[k + 1].x) && beside(device[k].y, device[k + 1].y);
        }
        if (near && GatherEdgeStarts(device, count - 1)) {
            return;
        }
    }
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* previous = dc->SelectObject(&black);
    constexpr int kPiece = kDevicePoints;
    if (count == 1) {
        dc->Polyline(device, 1);
    }
    for (int first = 0; first + 1 < count; first += kPiece - 1) {
        dc->Polyline(device + first, std::min(kPiece, count - first));
    }
    dc->SelectObject(previous);
}

void FractalGenerator::DrawLabels(CDC* pDC, int startLabel, int endLabel, int endLabelX,
                                  int depth) {
    if (pDC == nullptr) {
        return;
    }
    const int y = TruncToDevice(static_cast<double>(height) - yOffset);
    pDC->TextOut(TruncToDevice(xOffset), y, std::to_string(startLabel));
    pDC->TextOut(TruncToDevice(static_cast<double>(endLabelX) - xOffset), y,
                 std::to_string(endLabel));
    pDC->TextOut(TruncToDevice(static_cast<double>(xOffset) + kDepthLabelOffset), y,
                 "dubina: " + std::to_string(depth));
}

// ---- Limits of a drawing -----------------------------------------------------------------------

double FractalGenerator::SpanOverBase(int i, int j, int baseEnd) const {
    const int n = points.GetSize();
    if (i < 0 || j < 0 || baseEnd < 0 || i >= n || j >= n || baseEnd >= n) {
        return 0.0;
    }
    const double length = std::hypot(static_cast<double>(points[j].x) - points[i].x,
                                     static_cast<double>(points[j].y) - points[i].y);
    const double base = std::hypot(static_cast<double>(points[baseEnd].x) - points[0].x,
                                   static_cast<double>(points[baseEnd].y) - points[0].y);
    return length / base;
}

double FractalGenerator::SegmentRatio(int baseEnd) const {
    double ratio = 0.0;
    for (int i = 0; i < baseEnd; ++i) {
        if (Flag(i) != 0) {
            ratio = std::max(ratio, SpanOverBase(i, i + 1, baseEnd));
        }
    }
    return ratio;
}

void FractalGenerator::BeginDrawing(CDC* pDC, int baseEnd, double ratio, bool risesUp) {
    dc = pDC;
    subLineRatio = ratio;
    budget.Begin(dc, limits.work, limits.bounded, limits.cancel);
    // Polygons are filled with the black brush and outlined with the pen.
    gatherSmallPolygons = dc != nullptr && dc->DrawsByRasterRules() &&
                          dc->CurrentPen().style == PS_SOLID && dc->CurrentPen().width <= 1 &&
                          dc->CurrentPen().color == RGB(0, 0, 0);
    gatheredCount = 0;
    growthStopped = false;
    layBaseLength = baseEnd >= 0 && baseEnd < points.GetSize()
                        ? std::hypot(static_cast<double>(points[baseEnd].x) - points[0].x,
                                     static_cast<double>(points[baseEnd].y) - points[0].y)
                        : 0.0;
    const double shortLine = 1e30 * layBaseLength;
    layShortSquare = std::isfinite(shortLine * shortLine) ? shortLine * shortLine : 0.0;
    keptFlags = 0;
    for (int k = 0; k < 32; ++k) {
        keptFlags |= Flag(k) != 0 ? std::uint32_t{1} << k : 0u;
    }
    laidCount = 0;
    repeatedCount = 0;
    laidWOne = true;
    for (int i = 0; i < std::min(points.GetSize(), kMostLaidPoints); ++i) {
        // A point with the very bits of an earlier one is laid where that one is.
        int earlier = -1;
        for (int j = 0; j < i && earlier < 0; ++j) {
            if (std::memcmp(&points[i], &points[j], sizeof(ModelPoint)) == 0) {
                earlier = j;
            }
        }
        if (earlier >= 0) {
            repeatedPoints[static_cast<std::size_t>(repeatedCount++)] = {i, earlier};
        } else {
            const ModelPoint& p = points[i];
            const auto twice = [](float v) {
                return std::array<double, 2>{static_cast<double>(v), static_cast<double>(v)};
            };
            laidPoints[static_cast<std::size_t>(laidCount++)] = {twice(p.x), twice(p.y), twice(p.w),
                                                                 i};
            laidWOne = laidWOne && p.w == 1.0f;
        }
    }
    CanvasBox visible;
    if (dc != nullptr) {
        // The device's pixels in canvas units, with a pixel to spare on every side.
        const CRect clip = dc->GetClipBox();
        visible.left = static_cast<double>(clip.left) - xOffset - 1;
        visible.right = static_cast<double>(clip.right) - xOffset + 1;
        visible.bottom = static_cast<double>(height) - yOffset - clip.bottom - 1;
        visible.top = static_cast<double>(height) - yOffset - clip.top + 1;
    }
    // A mapped point lies |p| * line / base from the line's start, and a sub-line is at most
    // `ratio` of its line, so a whole subtree lies within far * line / (1 - ratio) of it. A
    // point of another weight w is moved by w times the start, so it may lie anywhere: such a
    // model has no reach.
    double reach = std::numeric_limits<double>::infinity();
    layDiameter = std::numeric_limits<double>::infinity();
    bool weightOne = true;
    for (int i = 0; i < points.GetSize(); ++i) {
        weightOne = weightOne && points[i].w == 1.0f;
    }
    if (weightOne && baseEnd >= 0 && baseEnd < points.GetSize()) {
        const double base = std::hypot(static_cast<double>(points[baseEnd].x) - points[0].x,
                                       static_cast<double>(points[baseEnd].y) - points[0].y);
        // The greatest of some lengths over the base, a length that is not a number included.
        const auto greatest = [base](double& most, double dx, double dy) {
            const double length = std::hypot(dx, dy) / base;
            if (!(length <= most) && most == most) {
                most = length;
            }
        };
        double far = 0.0;
        double diameter = 0.0;
        for (int i = 0; i < points.GetSize(); ++i) {
            const double x = points[i].x;
            const double y = points[i].y;
            greatest(far, x, y);
            for (int j = 0; j < i; ++j) {
                greatest(diameter, x - points[j].x, y - points[j].y);
            }
        }
        layDiameter = std::isfinite(diameter) ? diameter : std::numeric_limits<double>::infinity();
        if (std::isfinite(far) && ratio >= 0.0 && ratio < 1.0) {
            reach = far / (1.0 - ratio);
        }
    }
    budget.SetVisible(visible, reach, !risesUp);
}

FractalGenerator::SubtreeBound FractalGenerator::BoundSubtree(double x1, double y1, double x2,
                                                              double y2, int level, int depth,
                                                              int branches) const {
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double reach = budget.Reach();
    if (!budget.Bounded() || !std::isfinite(length) || !std::isfinite(reach) ||
        !std::isfinite(layDiameter) || !(subLineRatio < 1.0) || level < 0 || depth < level ||
        branches < 1) {
        return {};
    }
    // Every point of the subtree lies within reach * length of the line's start, give or take
    // a pixel for the roundings of its levels.
    const double most = std::max(std::fabs(x1), std::fabs(y1)) + reach * length + 1.0;
    const double deviceMost = most + std::fabs(static_cast<double>(xOffset)) +
                              std::fabs(static_cast<double>(height)) +
                              std::fabs(static_cast<double>(yOffset));
    if (!(deviceMost < 536870912.0)) { // 2^29
        return {};
    }
    // How far a stored coordinate may lie from the number it was rounded from.
    const double rounding = most * (precise ? 0x1p-50 : 0x1p-23);
    // A figure laid onto a line of some length spans at most layDiameter * length each way (the
    // model is only scaled, turned and moved), so it is surely under a pixel, and hands nothing
    // on, once that and its points' roundings stay below one (with room to spare for the
    // rounding of the extent itself); a sub-line is at most subLineRatio of its line, and its
    // ends are rounded.
    const double tinyLength = layDiameter > 0.0 ? (1.0 - 1e-6 - 4.0 * rounding) / layDiameter
                                                : std::numeric_limits<double>::infinity();
    long long steps = 0;
    long long levelSteps = 1;
    double lineLength = length;
    for (int k = level;; ++k) {
        steps += levelSteps;
        if (k >= depth || lineLength < tinyLength) {
            return k <= kDeepestLevel ? SubtreeBound{steps, std::max(tinyLength, 0.0)}
                                      : SubtreeBound{};
        }
        levelSteps *= branches;
        if (steps + levelSteps > 1'000'000) {
            return {};
        }
        lineLength = subLineRatio * lineLength * (1.0 + 0x1p-40) + 4.0 * rounding;
    }
}

bool FractalGenerator::MappedIsTiny() const {
    return !mappedPoints.IsEmpty() && budget.IsTiny(mappedWidth, mappedHeight);
}

bool FractalGenerator::SubFiguresTiny() const {
    return SubFiguresBelow(1.0);
}

bool FractalGenerator::SubFiguresBelow(double pixels) const {
    return !mappedPoints.IsEmpty() &&
           budget.PartsAreTiny(mappedWidth, mappedHeight, subLineRatio / pixels);
}

// ---- Figures and pixels -----------------------------------------------------------------------

void FractalGenerator::PlotPolyline(const CanvasList& list) {
    PlotEdgeStarts(list.GetData(), list.GetSize(), false);
}

void FractalGenerator::PlotSubFigure(std::initializer_list<CanvasPoint> corners) {
    if (budget.HasRoom()) {
        PlotEdgeStarts(corners.begin(), static_cast<int>(corners.size()), true);
    }
}

void FractalGenerator::PlotSubPolyline(const CanvasPoint* points, int count) {
    if (budget.HasRoom()) {
        PlotEdgeStarts(points, count, false);
    }
}

void FractalGenerator::PlotSegmentStart(const CanvasPoint& from, const CanvasPoint& to) {
    if (budget.HasRoom()) {
        const CanvasPoint ends[2] = {from, to};
        PlotEdgeStarts(ends, 2, false);
    }
}

void FractalGenerator::PlotOutline(const CanvasList& list, int count) {
    PlotEdgeStarts(list.GetData(), std::min(count, list.GetSize()), true);
}

void FractalGenerator::PlotEdgeStarts(const CanvasPoint* points, int count, bool closed) {
    if (dc == nullptr || count < 2) {
        return;
    }
    // What LineTo draws of an edge shorter than a pixel: its start pixel, when its end lies in
    // another pixel; nothing when both lie in one. Each pixel once, in runs of eight.
    const int edges = closed ? count : count - 1;
    // The device points of edges i .. i + 7 and the end of the last, kept from one run to the
    // next.
    CPoint* const device = devicePoints.data();
    ToDevice(points, 1, device);
    for (int i = 0; i < edges; i += 8) {
        const int run = std::min(8, edges - i);
        const int fresh = std::min(run, count - 1 - i);
        ToDevice(points + i + 1, fresh, device + 1);
        if (fresh < run) {
            ToDevice(points, 1, device + run); // a closed outline's last edge ends at point 0
        }
        PlotRunStarts(device, run);
        device[0] = device[run];
    }
}

void FractalGenerator::PlotRunStarts(const CPoint* device, int run) {
    if (GatherEdgeStarts(device, run)) {
        return;
    }
    CPoint* const pixels = runPixels.data();
    int distinct = 0;
    for (int k = 0; k < run; ++k) {
        const CPoint start = device[k];
        if (device[k + 1] != start &&
            std::find(pixels, pixels + distinct, start) == pixels + distinct) {
            pixels[distinct++] = start;
        }
    }
    dc->SetPixels(pixels, distinct, RGB(0, 0, 0));
}

void FractalGenerator::PlotDeviceEdgeStarts(const CPoint* device, int count) {
    if (dc == nullptr || !budget.HasRoom() || GatherEdgeStarts(device, count - 1)) {
        return;
    }
    for (int i = 0; i + 1 < count; i += 8) {
        PlotRunStarts(device + i, std::min(8, count - 1 - i));
    }
}

bool FractalGenerator::SubtreeInOnePixel(const CanvasPoint& start, const CanvasPoint& end) const {
    if (!budget.Bounded()) {
        return false;
    }
    const double spreadX = std::fabs(static_cast<double>(end.x) - start.x) * budget.Reach();
    const double spreadY = std::fabs(static_cast<double>(end.y) - start.y) * budget.Reach();
    if (!std::isfinite(spreadX) || !std::isfinite(spreadY)) {
        return false;
    }
    const CPoint low = ToDevice(start.x - spreadX, start.y - spreadY);
    const CPoint high = ToDevice(start.x + spreadX, start.y + spreadY);
    return low == high;
}

bool FractalGenerator::FillAtDrawingLevel(int corners, int level, int depth) {
    const bool tiny = MappedIsTiny();
    if ((level == depth || (tiny && level < depth)) && budget.HasRoom()) {
        if (tiny) {
            PlotOutline(mappedPoints, corners);
        } else if (corners == 3) {
            FillTriangle(mappedPoints);
        } else {
            FillQuad(mappedPoints);
        }
    }
    return tiny;
}

bool FractalGenerator::DrawCurveLevel(int level, int depth) {
    const bool tiny = MappedIsTiny();
    if ((level == depth || (tiny && level < depth)) && budget.HasRoom()) {
        if (tiny) {
            PlotPolyline(mappedPoints);
        } else {
            DrawPolyline(mappedPoints);
        }
    }
    return tiny;
}

bool FractalGenerator::DrawEveryLevel() {
    const bool tiny = MappedIsTiny();
    if (budget.HasRoom()) {
        if (tiny) {
            PlotPolyline(mappedPoints);
        } else {
            DrawPolyline(mappedPoints);
        }
    }
    return tiny;
}
