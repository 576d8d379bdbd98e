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
