#include "pythagoras.h"

#include <algorithm>
#include <array>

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
        if (Flag(0) != 0) {
            DrawLevel(p3.x, p3.y, p4.x, p4.y, kSubLineCorrection, level + 1, depth);
        }
        if (Flag(1) != 0) {
            DrawLevel(p4.x, p4.y, p5.x, p5.y, kSubLineCorrection, level + 1, depth);
        }
    });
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
