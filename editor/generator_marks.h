// The marks a drawn generator's depth-0 preview shows over its model: a line generator's
// segments with their states, a grid generator's cells.
#pragma once

#include "editor/preview_fit.h"
#include "fractals/geometry.h"
#include "platform/cdc.h"

// A line generator's model at depth 0 as its editor shows it: each segment with an arrowhead at
// the end it is laid towards and a tick on the side the model is laid on; replaced segments
// solid, static ones dashed, cut ones faint.
void DrawSegmentStates(CDC& dc, const CustomModel& model, const PreviewFit& fit);
// A grid generator's cells outlined in the depth-0 box, so that a cut cell can be seen and
// clicked.
void DrawGridCells(CDC& dc, const CustomModel& model, const PreviewFit& fit);

// The colours of the marks: a replaced or static segment, and a cut one.
constexpr COLORREF kSegmentColour = RGB(0, 0, 0);
constexpr COLORREF kCutSegmentColour = RGB(200, 200, 200);
constexpr COLORREF kGridLineColour = RGB(170, 170, 170);
