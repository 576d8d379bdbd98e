/*
 * Finds the scene's kind by its key and hands it the drawing.
 */
#include "fractals/draw_fractal.h"

#include "fractals/kinds.h"

FractalDrawn DrawFractal(CDC& dc, const FractalInputs& inputs) {
    const FractalKind* kind = FindKindByKey(inputs.scene.typeKey);
    if (kind == nullptr) {
        // A key without a kind draws nothing.
        return {};
    }
    return inputs.scene.depthFollowsZoom ? kind->drawInWindow(dc, AtDrawnDepth(inputs))
                                         : kind->drawInWindow(dc, inputs);
}
