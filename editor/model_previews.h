// The editor's previews: the model at depth 0 and depth 1 in two boxes, with numbered markers
// on the model's points.
#pragma once

#include "editor/preview_fit.h"
#include "editor/preview_layout.h"
#include "fractals/geometry.h"
#include "platform/cdc.h"

class AdvancedFrame;
struct EditorKind;

// Draws both boxes, both previews and the markers for the frame's kind onto a form of the given
// outer size; nothing for a key that names no kind.
void DrawPreviews(CDC& dc, const AdvancedFrame& frame, int formWidth, int formHeight);

// The numbered markers on the kind's marked points of the model, where the kind's layout puts
// them; the selected point's (an index, or -1 for none) drawn over the others.
void DrawPointMarkers(CDC& dc, const EditorKind& kind, const PointList& points, int selected = -1);
void DrawPointMarkers(CDC& dc, const EditorKind& kind, const PointList& points,
                      const PreviewFit& fit, int selected);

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
