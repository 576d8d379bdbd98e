#include "fractal_generator.h"

#include <cmath>
#include <string>

namespace {

constexpr double kHalfPi = 1.57079632675;

} // namespace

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
    const double bx = static_cast<double>(q.x) - p.x;
    const double by = static_cast<double>(q.y) - p.y;
    const double baseLength = std::sqrt(bx * bx + by * by);
    const float scale = static_cast<float>(std::fabs(lineLength / std::fabs(baseLength)));
    if (!std::isfinite(scale)) {
        return std::nullopt;
    }

    double angle = 0.0;
    if (dx != 0.0) {
        angle = std::atan(dy / dx);
    } else {
        angle = dy < 0.0 ? -kHalfPi : kHalfPi;
    }
    if (dx < 0.0) {
        angle += angleCorrection;
    }
    return LineMapping{
        Matrix3::Scale(scale),
        Matrix3::Rotation(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))),
        Matrix3::Translation(static_cast<float>(x1), static_cast<float>(y1))};
}

bool FractalGenerator::MapToLine(double x1, double y1, double x2, double y2, int baseEnd,
                                 double angleCorrection, bool mirrorY) {
    mappedPoints.RemoveAll();
    const std::optional<LineMapping> mapping =
        MappingOnto(x1, y1, x2, y2, baseEnd, angleCorrection);
    if (!mapping) {
        return false;
    }
    for (int i = 0; i < points.GetSize(); ++i) {
        ModelPoint point = points[i];
        if (mirrorY) {
            point.y = -point.y;
        }
        mappedPoints.Add(mapping->Apply(point));
    }
    return true;
}

CPoint FractalGenerator::ToDevice(double x, double y) const {
    return {TruncToDevice(x + xOffset), TruncToDevice(static_cast<double>(height) - y - yOffset)};
}

void FractalGenerator::FillCorners(const PointList& list, int corners) {
    if (dc == nullptr || list.GetSize() < corners) {
        return;
    }
    CPoint device[4];
    for (int i = 0; i < corners; ++i) {
        device[i] = ToDevice(list[i]);
    }
    CBrush black(RGB(0, 0, 0));
    CBrush* previous = dc->SelectObject(&black);
    dc->Polygon(device, corners);
    dc->SelectObject(previous);
}

void FractalGenerator::FillTriangle(const PointList& list) {
    FillCorners(list, 3);
}

void FractalGenerator::FillQuad(const PointList& list) {
    FillCorners(list, 4);
}

void FractalGenerator::DrawPolyline(const PointList& list) {
    if (dc == nullptr || list.IsEmpty()) {
        return;
    }
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* previous = dc->SelectObject(&black);
    const CPoint first = ToDevice(list[0]);
    dc->MoveTo(first.x, first.y);
    for (int i = 1; i < list.GetSize(); ++i) {
        const CPoint next = ToDevice(list[i]);
        dc->LineTo(next.x, next.y);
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
    pDC->TextOut(TruncToDevice(static_cast<double>(xOffset) + 30), y,
                 "dubina: " + std::to_string(depth));
}
