// What the editor knows of each kind beyond the table of kinds: how many keep/cut rows it
// lists, which point a slider move pins to the base, and where its previews stand.
#pragma once

#include "kinds.h"

#include <string_view>

struct EditorKind {
    const FractalKind* kind;
    int polygonRows;        // rows of the keep/cut list
    bool listsLastPoint;    // whether the point list shows the model's last point
    int pinnedPoint;        // index of the point held on y = 0 by the sliders, or -1
    double previewStart[2]; // where the depth-0 and depth-1 preview lines start (a0, a1)
    float startScale;       // s1
    float endScale;         // s2
    int markerCount;
};

// The editor's entry for the type key (compared byte for byte), or nullptr.
const EditorKind* FindEditorKind(std::string_view typeKey);
