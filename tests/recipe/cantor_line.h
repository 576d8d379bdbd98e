// A kind made only for the tests, by the recipe for a new kind: the Cantor set on the line, the
// line's middle third cut away at every level. It is one class, which declares its default model
// and its construction and nothing else, and one row, which the test program adds to the table
// of kinds; everything else (drawing, previews, documents, measures) is the generic code's.
#pragma once

#include "fractals/fractal_generator.h"

class CantorLineFractal : public FractalGenerator {
public:
    // The line in thirds, the middle one cut.
    void LoadDefaultModel();
    // Each kept third is the line again; a level at the depth draws its line.
    Construction LevelOf(const CustomModel& model) const;
};
