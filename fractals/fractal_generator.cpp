#include "fractals/fractal_generator.h"

#include "fractals/drawing_inputs.h"
#include "fractals/line_turn.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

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
    const MappedExtent extent = MapModel(*mapping, &points[0], n, mirrorY, &mappedPoints[0]);
    mappedWidth = Stored(extent.width);
    mappedHeight = Stored(extent.height);
    return true;
}

void FractalGenerator::ToDevice(const CanvasPoint* points, int count, CPoint* pixels) const {
    const CanvasTransform canvas = Canvas();
    const DeviceShift to = canvas.ForPairs();
    for (int i = 0; i < count; ++i) {
        pixels[i] = canvas.DevicePixel(vec::XY(points[i].x, points[i].y), to);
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

void FractalGenerator::FillDevicePolygon(const CPoint* device, int count) {
    if (dc == nullptr) {
        return;
    }
    BeforeDrawingStraight();
    CBrush brush(ink);
    CBrush* previous = dc->SelectObject(&brush);
    if (ink == RGB(0, 0, 0)) {
        dc->Polygon(device, count);
    } else {
        // The outline in the figure's colour too, where the device's own pen would be black.
        CPen pen(PS_SOLID, 1, ink);
        CPen* previousPen = dc->SelectObject(&pen);
        dc->Polygon(device, count);
        dc->SelectObject(previousPen);
    }
    dc->SelectObject(previous);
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
    if (count >= 2 && count - 1 <= PixelGathering::kMostEdges && gathering.Enabled()) {
        const auto beside = [](int from, int to) {
            return static_cast<std::uint64_t>(std::int64_t{to} - from + 1) <= 2u;
        };
        bool near = true;
        for (int k = 0; k + 1 < count; ++k) {
            near &= beside(device[k].x, device[k + 1].x) && beside(device[k].y, device[k + 1].y);
        }
        if (near && gathering.EdgeStarts(device, count - 1)) {
            return;
        }
    }
    BeforeDrawingStraight();
    CPen pen(PS_SOLID, 1, ink);
    CPen* previous = dc->SelectObject(&pen);
    constexpr int kPiece = kDevicePoints;
    if (count == 1) {
        dc->Polyline(device, 1);
    }
    for (int first = 0; first + 1 < count; first += kPiece - 1) {
        dc->Polyline(device + first, std::min(kPiece, count - first));
    }
    dc->SelectObject(previous);
}

void FractalGenerator::DrawCantorBar(const CanvasPoint& start, const CanvasPoint& end, int level) {
    if (dc == nullptr) {
        return;
    }
    BeforeDrawingStraight();
    CPen pen(PS_SOLID, 1, Ink());
    CPen* previous = dc->SelectObject(&pen);
    const double thickness = 10.0 * (static_cast<double>(level) + 1);
    const CanvasTransform canvas = Canvas();
    const int xs = TruncToDevice(canvas.DeviceX(start.x));
    const int yTop = TruncToDevice(canvas.DeviceY(start.y) - 2 * thickness);
    const int xe = TruncToDevice(canvas.DeviceX(end.x));
    const int yBottom = TruncToDevice(canvas.DeviceY(end.y) - thickness);
    // Columns outside the device cannot be seen; a bar far wider than the canvas costs no more
    // than the canvas.
    const CRect clip = dc->GetClipBox();
    const int first = std::max(xs, clip.left);
    const std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(xe) - 1,
                                                     static_cast<std::int64_t>(clip.right) - 1);
    if (first <= last) {
        dc->VerticalLines(first, static_cast<int>(last), yTop, yBottom);
    }
    dc->SelectObject(previous);
}

void FractalGenerator::DrawLabels(CDC* pDC, int startLabel, int endLabel, int endLabelX,
                                  int depth) {
    if (pDC == nullptr) {
        return;
    }
    // The labels stand on the canvas's bottom: the start's at its left, the depth's right of it,
    // the end's placed from endLabelX leftwards by the x offset.
    const CanvasTransform canvas = Canvas();
    const int y = TruncToDevice(canvas.DeviceY(0.0));
    pDC->TextOut(TruncToDevice(canvas.DeviceX(0.0)), y, std::to_string(startLabel));
    pDC->TextOut(TruncToDevice(static_cast<double>(endLabelX) - canvas.xOffset), y,
                 std::to_string(endLabel));
    pDC->TextOut(TruncToDevice(canvas.DeviceX(kDepthLabelOffset)), y,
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
    gathering.Begin(dc);
    ink = RGB(0, 0, 0);
    inkStep = -1;
    if (!colours.Black()) {
        for (int step = 0; step < 256; ++step) {
            stepColours[static_cast<std::size_t>(step)] = colours.StepColour(step);
        }
    }
    place = {};
    topPieces = 1;
    growthStopped = false;
    modelLayout.Prepare(points, flags, baseEnd);
    // The device's pixels in canvas units, with a pixel to spare on every side.
    const CanvasBox visible = dc != nullptr ? Canvas().CanvasOf(dc->GetClipBox()) : CanvasBox{};
    // A mapped point lies |p| * line / base from the line's start, and a sub-line is at most
    // `ratio` of its line, so a whole subtree lies within far * line / (1 - ratio) of it. A
    // point of another weight w is moved by w times the start, so it may lie anywhere: such a
    // model has no reach.
    const double farthest = modelLayout.Farthest();
    const double reach = std::isfinite(farthest) && ratio >= 0.0 && ratio < 1.0
                             ? farthest / (1.0 - ratio)
                             : std::numeric_limits<double>::infinity();
    budget.SetVisible(visible, reach, !risesUp);
}

FractalGenerator::SubtreeBound FractalGenerator::BoundSubtree(double x1, double y1, double x2,
                                                              double y2, int level, int depth,
                                                              int branches) const {
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double reach = budget.Reach();
    if (!budget.Bounded() || !std::isfinite(length) || !std::isfinite(reach) ||
        !std::isfinite(modelLayout.Diameter()) || !(subLineRatio < 1.0) || level < 0 ||
        depth < level || branches < 1) {
        return {};
    }
    // Every point of the subtree lies within reach * length of the line's start, give or take
    // a pixel for the roundings of its levels.
    const double most = std::max(std::fabs(x1), std::fabs(y1)) + reach * length + 1.0;
    const double deviceMost = Canvas().DeviceBound(most);
    if (!(deviceMost < 536870912.0)) { // 2^29
        return {};
    }
    // How far a stored coordinate may lie from the number it was rounded from.
    const double rounding = most * (precise ? 0x1p-50 : 0x1p-23);
    // A figure laid onto a line of some length spans at most modelLayout.Diameter() * length each
    // way (the model is only scaled, turned and moved), so it is surely under a pixel, and hands
    // nothing on, once that and its points' roundings stay below one (with room to spare for the
    // rounding of the extent itself); a sub-line is at most subLineRatio of its line, and its
    // ends are rounded.
    const double tinyLength = modelLayout.Diameter() > 0.0
                                  ? (1.0 - 1e-6 - 4.0 * rounding) / modelLayout.Diameter()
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
    if (gathering.EdgeStarts(device, run)) {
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
    BeforeDrawingStraight();
    dc->SetPixels(pixels, distinct, ink);
}

void FractalGenerator::PlotDeviceEdgeStarts(const CPoint* device, int count) {
    if (dc == nullptr || !budget.HasRoom() || gathering.EdgeStarts(device, count - 1)) {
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
