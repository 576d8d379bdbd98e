// What the editor's form files share: the panel of the kind's model, and a coordinate as the
// form takes it.
#pragma once

#include "editor/advanced_frame.h"
#include "editor/model_panel.h"
#include "fractals/kinds.h"

#include <algorithm>
#include <cmath>

// How far from a marker's centre, or from a segment, the mouse still takes it.
constexpr int kMarkerReach = 6;

// A model coordinate as typed or dragged: two decimals, within the kind's range.
inline float ModelCoordinate(double value, double lowest = 0.0, double highest = 100.0) {
    return static_cast<float>(std::clamp(std::round(value * 100.0) / 100.0, lowest, highest));
}

// The panel of the frame's kind's model (the pieces' panel where the frame or its kind is
// missing).
inline const ModelPanel& PanelOf(const AdvancedFrame* frame) {
    return PanelOf(frame != nullptr ? FindKindByKey(frame->typeKey) : nullptr);
}
