// The curve kinds: a polyline model laid onto a line and then onto each kept sub-segment of
// itself. Only the deepest level is drawn.
#pragma once

#include "fractal_generator.h"

class SierpinskiCurveFractal : public FractalGenerator {
public:
    void LoadDefaultModel();
    // The pieces of a model, each laid as DrawLevel lays it.
    static ModelPieces PiecesOf(const CustomModel& model);
    void DrawLevel(double x1, double y1, double x2, double y2, int parity, double angleCorrection,
                   int level, int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
};

class KochCurveFractal : public FractalGenerator {
public:
    void LoadDefaultModel();
    // The pieces of a model, each laid as DrawLevel lays it.
    static ModelPieces PiecesOf(const CustomModel& model);
    void DrawLevel(double x1, double y1, double x2, double y2, int parity, double angleCorrection,
                   int level, int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
};

class KochSnowflakeFractal : public FractalGenerator {
public:
    void LoadDefaultModel();
    // The pieces of a model, each laid as DrawLevel lays it.
    static ModelPieces PiecesOf(const CustomModel& model);
    void DrawLevel(double x1, double y1, double x2, double y2, int parity, double angleCorrection,
                   int level, int depth, int startTriangle);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
};
