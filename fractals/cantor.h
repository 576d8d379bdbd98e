// Cantor dust and Cantor bars: every level of the Cantor construction is drawn, each raised
// above the one it came from.
#pragma once

#include "fractals/fractal_generator.h"

class CantorDustFractal : public FractalGenerator {
public:
    void LoadDefaultModel();
    // The pieces of a model, each laid as DrawLevel lays it.
    Construction LevelOf(const CustomModel& model) const;
    void DrawLevel(double x1, double y1, double x2, double y2, double angleCorrection, int level,
                   int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // One level of the editor's previews: the step entered at level 0 on the line (x1, y)-(x2, y).
    void PreviewLevel(double x1, double y, double x2, int depth) {
        DrawLevel(x1, y, x2, y, kSubLineCorrection, 0, depth);
    }
};

class CantorBarsFractal : public FractalGenerator {
public:
    void LoadDefaultModel();
    // The pieces of a model, each laid as DrawLevel lays it.
    Construction LevelOf(const CustomModel& model) const;
    void DrawLevel(double x1, double y1, double x2, double y2, double angleCorrection, int level,
                   int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // One level of the editor's previews: the step entered at level 0 on the line (x1, y)-(x2, y).
    void PreviewLevel(double x1, double y, double x2, int depth) {
        DrawLevel(x1, y, x2, y, kSubLineCorrection, 0, depth);
    }
    // A filled bar from the list's point 0 to its point 6, thicker and higher with the level.

private:
    // Whether everything a step on this line and its sub-steps draw stays within one device
    // column, so that none of it can draw a bar (only when bounded).
    bool StaysInOneColumn(double x1, double x2) const;
};

// The longest sub-line a Cantor step hands on, over its line's length.
double RunRatio(const FractalGenerator& generator);
