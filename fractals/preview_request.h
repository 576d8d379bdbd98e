// What the editor asks of a kind for its previews: the model drawn at depth 0 and at depth 1 on
// two lines of one row, with sub-lines laid along their own direction.
#pragma once

#include "fractals/geometry.h"

struct PreviewRequest {
    const CustomModel* model = nullptr; // nullptr: the kind's default model
    float height = 0.0f;                // the canvas; offsets are 0
    float width = 0.0f;
    double startX[2] = {0, 0}; // the line of depth 0 and the line of depth 1
    double endX[2] = {0, 0};
    double y[2] = {0, 0};
    bool draws[2] = {true, true}; // which of the two is drawn
};
