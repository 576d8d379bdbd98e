#include "model_previews.h"

#include "advanced_frame.h"
#include "editor_kinds.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kMarkerScale = 1.65f;
constexpr float kTreeMarkerScale = 1.25f;
constexpr int kTreeMarkerOriginX = 75;
constexpr int kMarkerRadius = 3;

// A model coordinate as the markers and rows show it: its integer part.
double Whole(float value) {
    return TruncToDevice(value);
}

} // namespace

void DrawPointMarkers(CDC& dc, std::string_view typeKey, const PointList& points, int count,
                      int originX, int baseY) {
    float scale = kMarkerScale;
    if (typeKey == "Fract12") {
        count = 8;
        scale = kTreeMarkerScale;
        originX = kTreeMarkerOriginX;
        baseY = kPreviewBaseY;
    }
    count = std::min(count, points.GetSize());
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
    if (typeKey == "Fract9") {
        // The Koch model itself beside the snowflake, in red dots.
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

void DrawPreviews(CDC& dc, AdvancedFrame& frame, int formWidth, int formHeight) {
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
    dc.Rectangle(25, 190, 190, 25);
    dc.Rectangle(240, 190, 405, 25);

    request.height = static_cast<float>(static_cast<double>(formHeight) - 5);
    request.width = static_cast<float>(static_cast<double>(formWidth) - 5);
    // Every point of the base line lands on the boxes' bottom row, whatever the form's height.
    request.y = static_cast<double>(formHeight) - 195;
    if (frame.typeKey == "Fract12") {
        frame.previewStartX = 30.0f;
        frame.previewEndX = 70.0f;
    }
    for (const int depth : {0, 1}) {
        request.startX[depth] = entry->previewStart[depth] +
                                static_cast<double>(entry->startScale) * frame.previewStartX;
        request.endX[depth] =
            entry->previewStart[depth] + static_cast<double>(entry->endScale) * frame.previewEndX;
    }
    entry->kind->drawPreview(dc, request);
    DrawPointMarkers(dc, frame.typeKey, frame.editPoints, entry->markerCount, kPreviewOriginX,
                     kPreviewBaseY);
}
