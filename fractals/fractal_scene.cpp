/*
 * Tests a view's numbers, including the zoom that CanvasX and CanvasY divide by, and compares
 * scenes by value.
 */
#include "fractals/fractal_scene.h"

#include <cmath>

bool FractalView::IsValid() const {
    return std::isfinite(zoom) && std::isfinite(offsetX) && std::isfinite(offsetY) && zoom > 0.0;
}

bool FractalScene::operator==(const FractalScene& other) const {
    // One shared model, or null on both sides, matches without reading its points; null against a
    // model is unequal.
    const bool sameModel = model == other.model ||
                           (model != nullptr && other.model != nullptr && *model == *other.model);
    return sameModel && typeKey == other.typeKey && line == other.line && depth == other.depth &&
           view == other.view && depthFollowsZoom == other.depthFollowsZoom &&
           colours == other.colours;
}
