// What the editor's form files share: the kind's model shape, and a coordinate as the form takes
// it.
#pragma once

#include "editor/advanced_frame.h"
#include "fractals/kinds.h"

#include <algorithm>
#include <cmath>

// How far from a marker's centre, or from a segment, the mouse still takes it.
constexpr int kMarkerReach = 6;

// A model coordinate as typed or dragged: two decimals, within the kind's range.
inline float ModelCoordinate(double value, double lowest = 0.0, double highest = 100.0) {
    return static_cast<float>(std::clamp(std::round(value * 100.0) / 100.0, lowest, highest));
}

// How the frame's kind makes its model (Fixed where the frame or its kind is missing).
inline ModelShape ShapeOf(const AdvancedFrame* frame) {
    const FractalKind* kind = frame != nullptr ? FindKindByKey(frame->typeKey) : nullptr;
    return kind != nullptr ? kind->modelShape : ModelShape::Fixed;
}

// Whether a generator's point stays where it is whatever is typed or dragged: a line
// generator's last point ends its base, and a grid's square never moves.
inline bool PointStaysPut(const AdvancedFrame* frame, int index) {
    const ModelShape shape = ShapeOf(frame);
    return shape == ModelShape::Grid ||
           (shape == ModelShape::Segments && index == frame->editPoints.GetSize() - 1);
}
