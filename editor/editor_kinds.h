// The editor's layout table: what the editor shows of each kind beyond the table of kinds, in
// pixels of its form. One row per kind, keyed by the kind's type key.
#pragma once

#include "editor/preview_layout.h"
#include "fractals/kinds.h"

#include <string_view>

struct EditorKind {
    const FractalKind* kind = nullptr;
    // Rows of the keep/cut list.
    int polygonRows = 0;
    // Whether the point list shows the model's last point (the one that closes an outline is
    // left out).
    bool listsLastPoint = true;
    // Where the depth-0 and depth-1 preview lines start on the form, and how many form pixels a
    // model unit of the preview line's start and end takes.
    double previewOrigin[2] = {kDepthZeroBox.left, kDepthOneBox.left};
    float previewStartScale = 1.65f;
    float previewEndScale = 1.65f;
    // The numbered markers: on how many points, how many form pixels a model unit takes, and
    // the x of the model's origin.
    int markerCount = 0;
    float markerScale = 1.65f;
    int markerOriginX = kPreviewOriginX;
    // Whether the model is also drawn beside the previews as a red dotted polyline.
    bool drawsModelOutline = false;
    // Whether the previews fit their boxes to the model (markerScale is then the largest scale),
    // and the range a point's x and y may take.
    bool fitsModel = false;
    float lowest[2] = {0.0f, 0.0f};
    float highest[2] = {100.0f, 100.0f};
};

// The editor's row for the type key (compared byte for byte), or nullptr.
const EditorKind* FindEditorKind(std::string_view typeKey);
