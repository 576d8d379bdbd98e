// Where the editor's previews stand on its form.
#pragma once

#include "platform/cdc.h"

// The previews' fixed places, in pixels of the form: the two boxes, and the row that the
// model's base lies on.
constexpr CRect kDepthZeroBox{25, 25, 190, 190};
constexpr CRect kDepthOneBox{240, 25, 405, 190};
constexpr int kPreviewBaseY = kDepthZeroBox.bottom;
// The x of the model's origin in the depth-0 box.
constexpr int kPreviewOriginX = kDepthZeroBox.left;
// Markers are 10 pixels across: large enough to see over the figure and to take with the mouse.
constexpr int kMarkerRadius = 5;
