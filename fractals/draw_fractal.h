// The drawing of one fractal from plain inputs: what a fractal window paints, with its labels.
#pragma once

#include "fractals/drawing_inputs.h"

FractalDrawn DrawFractal(CDC& dc, const FractalInputs& inputs);

// The inputs of the finished picture that a window settles on, and that exports, printing and
// the renderer draw: the inputs drawn fine.
inline FractalInputs FinishedInputs(FractalInputs inputs) {
    inputs.fine = true;
    return inputs;
}
