// The Pythagoras tree: a square with a roof, and a smaller copy standing on each leg of the roof.
#pragma once

#include "fractal_generator.h"

class PythagorasTreeFractal : public FractalGenerator {
public:
    void LoadDefaultModel();
    // The pieces of a model, each laid as DrawLevel lays it.
    static ModelPieces PiecesOf(const CustomModel& model);
    void DrawLevel(double x1, double y1, double x2, double y2, double angleCorrection, int level,
                   int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // The longer kept leg of the roof over the base's length.
    double SubLineRatio() const;
};
