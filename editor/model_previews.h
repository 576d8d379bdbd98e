// The editor's previews: the model at depth 0 and depth 1 in two boxes, with numbered markers
// on the model's points.
#pragma once

#include "cdc.h"
#include "geometry.h"

#include <string_view>

class AdvancedFrame;

// The previews' fixed places, in pixels of the form.
constexpr int kPreviewBaseY = 190;
constexpr int kPreviewOriginX = 25;

// Draws both boxes, both previews and the markers for the frame's kind onto a form of the given
// outer size; nothing for a key that names no kind. May set the frame's preview line.
void DrawPreviews(CDC& dc, AdvancedFrame& frame, int formWidth, int formHeight);

// The numbered markers on the first count points of the model.
void DrawPointMarkers(CDC& dc, std::string_view typeKey, const PointList& points, int count,
                      int originX, int baseY);
