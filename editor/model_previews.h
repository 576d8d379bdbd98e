// The editor's previews: the model at depth 0 and depth 1 in two boxes, with numbered markers
// on the model's points.
#pragma once

#include "cdc.h"
#include "geometry.h"

class AdvancedFrame;
struct EditorKind;

// The previews' fixed places, in pixels of the form: the two boxes, and the row that the
// model's base lies on.
constexpr CRect kDepthZeroBox{25, 25, 190, 190};
constexpr CRect kDepthOneBox{240, 25, 405, 190};
constexpr int kPreviewBaseY = kDepthZeroBox.bottom;
// The x of the model's origin in the depth-0 box.
constexpr int kPreviewOriginX = kDepthZeroBox.left;

// Draws both boxes, both previews and the markers for the frame's kind onto a form of the given
// outer size; nothing for a key that names no kind.
void DrawPreviews(CDC& dc, const AdvancedFrame& frame, int formWidth, int formHeight);

// The numbered markers on the kind's marked points of the model, where the kind's layout puts
// them; the selected point's (an index, or -1 for none) drawn over the others.
void DrawPointMarkers(CDC& dc, const EditorKind& kind, const PointList& points,
                      int selected = -1);
