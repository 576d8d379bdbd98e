#include "cutout.h"

#include <array>

namespace {

// first + (second - first) x 0.5, stored as a 32-bit float.
float Midway(float first, float second) {
    return static_cast<float>(first + (second - first) * 0.5);
}

} // namespace

// ---- Sierpinski triangle by cutting -------------------------------------------------------

void FractalGenerator::LoadDefaultModel() {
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

void FractalGenerator::DrawLevel(float x1, float y1, float x2, float y2, int level, int depth) {
    if (!MapToLine(x1, y1, x2, y2, 1, 0.0, false) || mappedPoints.GetSize() < 3) {
        return;
    }
    if (level == depth) {
        FillTriangle(mappedPoints);
    }
    const ModelPoint a = mappedPoints[0];
    const ModelPoint b = mappedPoints[1];
    const ModelPoint c = mappedPoints[2];
    if (level >= depth || !CanvasAllows(a.x, a.y)) {
        return;
    }
    const float abX = Midway(a.x, b.x), abY = Midway(a.y, b.y);
    const float acX = Midway(a.x, c.x), acY = Midway(a.y, c.y);
    const float bcX = Midway(c.x, b.x), bcY = Midway(b.y, c.y);
    if (Flag(0) != 0) {
        DrawLevel(a.x, a.y, abX, abY, level + 1, depth);
    }
    if (Flag(1) != 0) {
        DrawLevel(abX, abY, b.x, b.y, level + 1, depth);
    }
    if (Flag(2) != 0) {
        DrawLevel(acX, acY, bcX, bcY, level + 1, depth);
    }
}

void FractalGenerator::Draw(CDC* pDC, float x1, float y1, float x2, float y2, int level,
                            int depth) {
    dc = pDC;
    DrawLevel(x1, y1, x2, y2, level, depth);
}

// ---- Box fractals ---------------------------------------------------------------------------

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

void BoxFractal::DrawLevel(float x1, float y1, float x2, float y2, int level, int depth) {
    if (!MapToLine(x1, y1, x2, y2, 1, 0.0, false) || mappedPoints.GetSize() < 4) {
        return;
    }
    if (level == depth) {
        FillQuad(mappedPoints);
    }
    const ModelPoint a = mappedPoints[0];
    const ModelPoint b = mappedPoints[1];
    const ModelPoint d = mappedPoints[3];
    if (level >= depth || !CanvasAllows(a.x, a.y)) {
        return;
    }
    constexpr double kThird = 0.3333333333333333;
    const float ux = static_cast<float>((b.x - a.x) * kThird);
    const float uy = static_cast<float>((b.y - a.y) * kThird);
    const float vx = static_cast<float>((d.x - a.x) * kThird);
    const float vy = static_cast<float>((d.y - a.y) * kThird);
    // The centre cell comes last.
    constexpr std::array<int, 9> kVisitOrder = {0, 1, 2, 3, 6, 7, 8, 5, 4};
    for (const int k : kVisitOrder) {
        if (Flag(k) == 0) {
            continue;
        }
        const double column = k % 3;
        const double rise = 2 - k / 3;
        const auto at = [&](double along, double away, float base, float du, float dv) {
            return static_cast<float>(base + along * du + away * dv);
        };
        DrawLevel(at(column, rise, a.x, ux, vx), at(column, rise, a.y, uy, vy),
                  at(column + 1, rise, a.x, ux, vx), at(column + 1, rise, a.y, uy, vy), level + 1,
                  depth);
    }
}

void BoxFractal::Draw(CDC* pDC, float x1, float y1, float x2, float y2, int level, int depth) {
    dc = pDC;
    DrawLevel(x1, y1, x2, y2, level, depth);
}
