#include "editor/model_previews.h"

#include "editor/advanced_frame.h"
#include "editor/editor_kinds.h"
#include "editor/model_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// A model coordinate as the markers and rows show it: its integer part.
double Whole(float value) {
    return TruncToDevice(value);
}

// The previews' frames are grey, so that a figure drawn over them (a straight model's depth 1
// on the box's bottom, the dragon's first segment, the Levy curve's verticals) still shows.
constexpr COLORREF kFrameColour = RGB(160, 160, 160);

// A box drawn the way the form always drew it: from its bottom-left to its top-right corner.
void DrawBox(CDC& dc, const CRect& box) {
    CPen frame(PS_SOLID, 1, kFrameColour);
    CPen* previous = dc.SelectObject(&frame);
    dc.Rectangle(box.left, box.bottom, box.right, box.top);
    dc.SelectObject(previous);
}

} // namespace

void DrawPointMarkers(CDC& dc, const EditorKind& kind, const PointList& points, int selected) {
    CustomModel model;
    model.points.Copy(points);
    DrawPointMarkers(dc, kind, points, FitPreview(kind, model, 0), selected);
}

void DrawPointMarkers(CDC& dc, const EditorKind& kind, const PointList& points,
                      const PreviewFit& fit, int selected) {
    const double scale = fit.scale;
    const double originX = fit.originX;
    const double baseY = fit.baseY;
    const int count = std::min(kind.markerCount, points.GetSize());
    // The fixed kinds' markers stand on the integer parts of the coordinates, as their rows show
    // them; a fitted preview puts them where the model's lines meet.
    const auto unit = [&kind](float value) {
        return kind.fitsModel ? static_cast<double>(value) : Whole(value);
    };
    const auto centre = [&](int i) {
        const ModelPoint& p = points[i];
        return std::pair{static_cast<float>(unit(p.x) * static_cast<float>(scale) + originX),
                         static_cast<float>(unit(p.y) * static_cast<float>(scale))};
    };
    // The numbers first, right of their markers, so that no number covers a marker.
    for (int i = 0; i < count; ++i) {
        const auto [xs, ys] = centre(i);
        dc.TextOut(TruncToDevice(xs + kMarkerRadius + 1),
                   TruncToDevice(baseY - (static_cast<double>(ys) + 2)), std::to_string(i + 1));
    }
    // Then the markers, white rings, the selected point's last and filled, so that it shows
    // over any marker it lies on.
    CPen ring(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush open(RGB(255, 255, 255));
    CBrush filled(RGB(200, 0, 0));
    CPen* previousPen = dc.SelectObject(&ring);
    CBrush* previousBrush = dc.SelectObject(&open);
    const auto mark = [&](int i) {
        const auto [xs, ys] = centre(i);
        dc.Ellipse(TruncToDevice(xs - kMarkerRadius),
                   TruncToDevice(baseY - (static_cast<double>(ys) - kMarkerRadius)),
                   TruncToDevice(xs + kMarkerRadius),
                   TruncToDevice(baseY - (static_cast<double>(ys) + kMarkerRadius)));
    };
    for (int i = 0; i < count; ++i) {
        if (i != selected) {
            mark(i);
        }
    }
    if (selected >= 0 && selected < count) {
        dc.SelectObject(&filled);
        mark(selected);
    }
    dc.SelectObject(previousPen);
    dc.SelectObject(previousBrush);
    if (kind.drawsModelOutline) {
        CPen dotted(PS_DOT, 2, RGB(200, 0, 0));
        CPen* previous = dc.SelectObject(&dotted);
        for (int i = 0; i < count; ++i) {
            const ModelPoint& p = points[i];
            const int x = TruncToDevice(unit(p.x) * scale + originX);
            const int y = TruncToDevice(baseY - unit(p.y) * scale);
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
    edited.points.Copy(frame.editPoints);
    edited.flags.Copy(frame.editFlags);
    PreviewRequest request;
    if (frame.resetModel == 0) {
        request.model = &edited;
    }
    DrawBox(dc, kDepthZeroBox);
    DrawBox(dc, kDepthOneBox);

    request.height = static_cast<float>(static_cast<double>(formHeight) - kCanvasInset);
    request.width = static_cast<float>(static_cast<double>(formWidth) - kCanvasInset);
    const ModelPanel& model = PanelOf(entry->kind);
    const PreviewFit fits[2] = {FitPreview(*entry, edited, 0), FitPreview(*entry, edited, 1)};
    for (const int depth : {0, 1}) {
        if (entry->fitsModel) {
            request.startX[depth] = fits[depth].originX + fits[depth].scale * frame.previewStartX;
            request.endX[depth] = fits[depth].originX + fits[depth].scale * frame.previewEndX;
            request.y[depth] = static_cast<double>(formHeight) - kCanvasInset - fits[depth].baseY;
        } else {
            request.startX[depth] =
                entry->previewOrigin[depth] +
                static_cast<double>(entry->previewStartScale) * frame.previewStartX;
            request.endX[depth] = entry->previewOrigin[depth] +
                                  static_cast<double>(entry->previewEndScale) * frame.previewEndX;
            // The base row stays on the boxes' bottom row whatever the form's height.
            request.y[depth] = static_cast<double>(formHeight) - kCanvasInset - kPreviewBaseY;
        }
    }
    // A line generator's depth 0 is drawn with its segments' states instead.
    request.draws[0] = model.DrawsKindsDepthZero();
    entry->kind->drawPreview(dc, request);
    model.DrawOverDepthZero(dc, edited, fits[0]);
    // Point 1 never moves: while it is the selected point, no movable point is.
    if (model.HasPoints()) {
        DrawPointMarkers(dc, *entry, edited.points, fits[0],
                         frame.selectedPoint >= 1 ? frame.selectedPoint : -1);
    }
}
