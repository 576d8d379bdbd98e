#include "model_previews.h"

#include "advanced_frame.h"
#include "editor_kinds.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kMarkerRadius = 3;

// A model coordinate as the markers and rows show it: its integer part.
double Whole(float value) {
    return TruncToDevice(value);
}

// A box drawn the way the form always drew it: from its bottom-left to its top-right corner.
void DrawBox(CDC& dc, const CRect& box) {
    dc.Rectangle(box.left, box.bottom, box.right, box.top);
}

} // namespace

void DrawPointMarkers(CDC& dc, const EditorKind& kind, const PointList& points) {
    const float scale = kind.markerScale;
    const int originX = kind.markerOriginX;
    const int baseY = kPreviewBaseY;
    const int count = std::min(kind.markerCount, points.GetSize());
    for (int i = 0; i < count; ++i) {
        const ModelPoint& p = points[i];
        const float xs = static_cast<float>(Whole(p.x) * scale + originX);
        const float ys = static_cast<float>(Whole(p.y) * scale);
        dc.Ellipse(TruncToDevice(xs - kMarkerRadius),
                   TruncToDevice(baseY - (static_cast<double>(ys) - kMarkerRadius)),
                   TruncToDevice(xs + kMarkerRadius),
                   TruncToDevice(baseY - (static_cast<double>(ys) + kMarkerRadius)));
        dc.TextOut(TruncToDevice(xs + 2), TruncToDevice(baseY - (static_cast<double>(ys) + 2)),
                   std::to_string(i + 1));
    }
    if (kind.drawsModelOutline) {
        CPen dotted(PS_DOT, 2, RGB(200, 0, 0));
        CPen* previous = dc.SelectObject(&dotted);
        for (int i = 0; i < count; ++i) {
            const ModelPoint& p = points[i];
            const int x = TruncToDevice(Whole(p.x) * scale + originX);
            const int y = TruncToDevice(baseY - Whole(p.y) * scale);
            if (i == 0) {
                dc.MoveTo(x, y);
            } else {
                dc.LineTo(x, y);
            }
        }
        dc.SelectObject(previous);
    }
}

void DrawPreviews(CDC& dc, const AdvancedFrame& frame, int formWidth, int formHeight) {
    const EditorKind* entry = FindEditorKind(frame.typeKey);
    if (entry == nullptr) {
        return;
    }
    CustomModel edited;
    PreviewRequest request;
    if (frame.resetModel == 0) {
        edited.points.Copy(frame.editPoints);
        edited.flags.Copy(frame.editFlags);
        request.model = &edited;
    }
    DrawBox(dc, kDepthZeroBox);
    DrawBox(dc, kDepthOneBox);

    request.height = static_cast<float>(static_cast<double>(formHeight) - kCanvasInset);
    request.width = static_cast<float>(static_cast<double>(formWidth) - kCanvasInset);
    // The base row stays on the boxes' bottom row whatever the form's height.
    request.y = static_cast<double>(formHeight) - kCanvasInset - kPreviewBaseY;
    for (const int depth : {0, 1}) {
        request.startX[depth] = entry->previewOrigin[depth] +
                                static_cast<double>(entry->previewStartScale) * frame.previewStartX;
        request.endX[depth] = entry->previewOrigin[depth] +
                              static_cast<double>(entry->previewEndScale) * frame.previewEndX;
    }
    entry->kind->drawPreview(dc, request);
    DrawPointMarkers(dc, *entry, frame.editPoints);
}
