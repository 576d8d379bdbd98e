// A generator set to draw exactly, in doubles, onto a device whose y runs up from 1000 at its top,
// with no canvas offsets and no canvas rule: what the tests of a kind's geometry draw on.
#pragma once

#include "fractals/fractal_generator.h"

inline void DrawExactlyOnCanvas(FractalGenerator& generator) {
    generator.height = 1000;
    generator.width = 1000;
    generator.xOffset = 0;
    generator.yOffset = 0;
    generator.precise = true;
    generator.canvasRule = false;
    generator.limits.bounded = false;
}
