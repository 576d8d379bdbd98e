// The cut-out kinds: the Sierpinski triangle (drawn by FractalGenerator itself) and the box
// fractals. Each step splits the mapped figure into smaller copies and paints only the copies at
// the requested depth.
#pragma once

#include "fractal_generator.h"

class BoxFractal : public FractalGenerator {
public:
    void LoadDefaultModel();
    void DrawLevel(float x1, float y1, float x2, float y2, int level, int depth);
    void Draw(CDC* pDC, float x1, float y1, float x2, float y2, int level, int depth);
};
