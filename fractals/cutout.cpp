#include "cutout.h"

#include <algorithm>
#include <array>
#include <cmath>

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
    const auto drawLevel = [&] {
        return mappedPoints.GetSize() >= 3 && !FillAtDrawingLevel(3, level, depth);
    };
    Step(x1, y1, x2, y2, level, depth, {.baseEnd = 1}, drawLevel, [&] {
        const ModelPoint a = mappedPoints[0];
        const ModelPoint b = mappedPoints[1];
        const ModelPoint c = mappedPoints[2];
        const ModelPoint ab{Midway(a.x, b.x), Midway(a.y, b.y), 1.0f};
        const ModelPoint ac{Midway(a.x, c.x), Midway(a.y, c.y), 1.0f};
        const ModelPoint bc{Midway(c.x, b.x), Midway(b.y, c.y), 1.0f};
        // Each corner triangle is the parent halved towards one corner, so its third corner is
        // known here; those smaller than a pixel are drawn from here.
        const bool tinyCorners = SubFiguresTiny();
        const auto visit = [&](const ModelPoint& start, const ModelPoint& end,
                               const ModelPoint& apex) {
            if (tinyCorners) {
                PlotSubFigure({start, end, apex});
            } else {
                DrawLevel(start.x, start.y, end.x, end.y, level + 1, depth);
            }
        };
        if (Flag(0) != 0) {
            visit(a, ab, ac);
        }
        if (Flag(1) != 0) {
            visit(ab, b, bc);
        }
        if (Flag(2) != 0) {
            visit(ac, bc, c);
        }
    });
}

void FractalGenerator::Draw(CDC* pDC, float x1, float y1, float x2, float y2, int level,
                            int depth) {
    BeginDrawing(pDC, 1, SubLineRatio(), false);
    DrawLevel(x1, y1, x2, y2, level, depth);
}

// ---- Box fractals ---------------------------------------------------------------------------

// Each corner triangle is the model laid onto half its base, so the corner's third point comes
// from the model's third point.
ModelPieces FractalGenerator::PiecesOf(const CustomModel& model) {
    const ModelPoint a = ModelPointAt(model, 0), b = ModelPointAt(model, 1),
                     c = ModelPointAt(model, 2);
    const ModelPoint ab{Midway(a.x, b.x), Midway(a.y, b.y), 1.0f};
    const ModelPoint ac{Midway(a.x, c.x), Midway(a.y, c.y), 1.0f};
    const ModelPoint bc{Midway(c.x, b.x), Midway(b.y, c.y), 1.0f};
    ModelPieces result{{a, b}, {}, 2};
    const ModelSegment corners[] = {{a, ab}, {ab, b}, {ac, bc}};
    for (int k = 0; k < 3; ++k) {
        if (PieceKept(model, k)) {
            result.kept.push_back(corners[k]);
        }
    }
    return result;
}

// The nine cells of the grid on the sides from point 0 to points 1 and 3.
ModelPieces BoxFractal::PiecesOf(const CustomModel& model) {
    const ModelPoint a = ModelPointAt(model, 0), b = ModelPointAt(model, 1),
                     d = ModelPointAt(model, 3);
    const double ux = (b.x - a.x) / 3.0, uy = (b.y - a.y) / 3.0;
    const double vx = (d.x - a.x) / 3.0, vy = (d.y - a.y) / 3.0;
    const auto at = [&](double along, double away) {
        return ModelPoint{static_cast<float>(a.x + along * ux + away * vx),
                          static_cast<float>(a.y + along * uy + away * vy), 1.0f};
    };
    ModelPieces result{{a, b}, {}, 2};
    for (int k = 0; k < 9; ++k) {
        if (PieceKept(model, k)) {
            const double column = k % 3;
            const double rise = 2 - k / 3;
            result.kept.push_back({at(column, rise), at(column + 1, rise)});
        }
    }
    return result;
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

void BoxFractal::DrawLevel(float x1, float y1, float x2, float y2, int level, int depth) {
    const auto drawLevel = [&] {
        return mappedPoints.GetSize() >= 4 && !FillAtDrawingLevel(4, level, depth);
    };
    Step(x1, y1, x2, y2, level, depth, {.baseEnd = 1}, drawLevel, [&] { Divide(level, depth); });
}

void BoxFractal::Divide(int level, int depth) {
    const ModelPoint a = mappedPoints[0];
    const ModelPoint b = mappedPoints[1];
    const ModelPoint d = mappedPoints[3];
    constexpr double kThird = 0.3333333333333333;
    const float ux = static_cast<float>((b.x - a.x) * kThird);
    const float uy = static_cast<float>((b.y - a.y) * kThird);
    const float vx = static_cast<float>((d.x - a.x) * kThird);
    const float vy = static_cast<float>((d.y - a.y) * kThird);
    const auto at = [&](double along, double away) {
        return ModelPoint{static_cast<float>(a.x + along * ux + away * vx),
                          static_cast<float>(a.y + along * uy + away * vy), 1.0f};
    };
    // Cells smaller than a pixel are drawn from here, as the corners of the 3 x 3 grid that
    // bound the kept cells.
    if (SubFiguresTiny()) {
        PlotKeptCells(at);
        return;
    }
    // Cells above the drawing level whose own cells are smaller than a pixel are divided here,
    // each on its own grid a third the size of this one, and drawn as the corners of their kept
    // cells; what their steps would find is known without mapping the model again.
    const double cellWidth = std::fabs(ux) + std::fabs(vx);
    const double cellHeight = std::fabs(uy) + std::fabs(vy);
    if (level + 1 < depth && budget.PartsAreTiny(cellWidth, cellHeight, kThird)) {
        const float subUx = static_cast<float>(ux * kThird);
        const float subUy = static_cast<float>(uy * kThird);
        const float subVx = static_cast<float>(vx * kThird);
        const float subVy = static_cast<float>(vy * kThird);
        for (int k = 0; k < 9; ++k) {
            const ModelPoint start = at(k % 3, 2 - k / 3);
            if (Flag(k) == 0 || !CanvasAllows(start.x, start.y)) {
                continue;
            }
            PlotKeptCells([&](double along, double away) {
                return ModelPoint{static_cast<float>(start.x + along * subUx + away * subVx),
                                  static_cast<float>(start.y + along * subUy + away * subVy), 1.0f};
            });
        }
        return;
    }
    // The centre cell comes last.
    constexpr std::array<int, 9> kVisitOrder = {0, 1, 2, 3, 6, 7, 8, 5, 4};
    for (const int k : kVisitOrder) {
        if (Flag(k) == 0) {
            continue;
        }
        const double column = k % 3;
        const double rise = 2 - k / 3;
        const ModelPoint start = at(column, rise);
        const ModelPoint end = at(column + 1, rise);
        DrawLevel(start.x, start.y, end.x, end.y, level + 1, depth);
    }
}

template <typename GridPoint> void BoxFractal::PlotKeptCells(const GridPoint& at) {
    if (!budget.HasRoom()) {
        return;
    }
    // The grid's points as device pixels, and what each kept cell's outline draws: the start of
    // every edge whose end lies in another pixel.
    CPoint grid[4][4];
    for (int along = 0; along < 4; ++along) {
        for (int away = 0; away < 4; ++away) {
            grid[along][away] = ToDevice(at(along, away));
        }
    }
    CPoint pixels[16];
    int count = 0;
    const auto plot = [&](CPoint from, CPoint to) {
        if (from != to && std::find(pixels, pixels + count, from) == pixels + count) {
            pixels[count++] = from;
        }
    };
    for (int k = 0; k < 9; ++k) {
        if (Flag(k) == 0) {
            continue;
        }
        const int column = k % 3;
        const int rise = 2 - k / 3;
        const CPoint a = grid[column][rise];
        const CPoint b = grid[column + 1][rise];
        const CPoint c = grid[column + 1][rise + 1];
        const CPoint d = grid[column][rise + 1];
        plot(a, b);
        plot(b, c);
        plot(c, d);
        plot(d, a);
    }
    dc->SetPixels(pixels, count, RGB(0, 0, 0));
}

void BoxFractal::Draw(CDC* pDC, float x1, float y1, float x2, float y2, int level, int depth) {
    BeginDrawing(pDC, 1, SubLineRatio(), false);
    DrawLevel(x1, y1, x2, y2, level, depth);
}
