#include "editor/model_previews.h"
#include "fractals/grid_model.h"
#include "fractals/segment_state.h"

#include "editor/advanced_frame.h"
#include "editor/editor_kinds.h"
#include "editor/model_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// Markers are 10 pixels across: large enough to see over the figure and to take with the mouse.
constexpr int kMarkerRadius = 5;
// The orientation marks, in form pixels: an arrowhead's length and half width, a tick's length.
constexpr double kArrowLength = 7.0;
constexpr double kArrowHalfWidth = 3.5;
constexpr double kTickLength = 5.0;
// The arrowhead's tip stands this far short of the segment's end, clear of the point's marker.
constexpr double kArrowGap = kMarkerRadius + 2.0;

// A model coordinate as the markers and rows show it: its integer part.
double Whole(float value) {
    return TruncToDevice(value);
}

// A box drawn the way the form always drew it: from its bottom-left to its top-right corner.
void DrawBox(CDC& dc, const CRect& box) {
    dc.Rectangle(box.left, box.bottom, box.right, box.top);
}

CPoint Device(QPointF p) {
    return {TruncToDevice(std::round(p.x())), TruncToDevice(std::round(p.y()))};
}

void Segment(CDC& dc, QPointF from, QPointF to) {
    const CPoint a = Device(from);
    const CPoint b = Device(to);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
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

void DrawSegmentStates(CDC& dc, const CustomModel& model, const PreviewFit& fit) {
    CPen solid(PS_SOLID, 1, kSegmentColour);
    CPen dashed(PS_DASH, 1, kSegmentColour);
    CPen faint(PS_SOLID, 1, kCutSegmentColour);
    CPen* previous = dc.SelectObject(&solid);
    for (int i = 0; i + 1 < model.points.GetSize(); ++i) {
        const SegmentState state = SegmentState::Of(i < model.flags.GetSize() ? model.flags[i] : 0);
        const QPointF from = fit.ToForm(model.points[i].x, model.points[i].y);
        const QPointF to = fit.ToForm(model.points[i + 1].x, model.points[i + 1].y);
        const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
        CPen* pen = state.kind == SegmentState::Kind::Cut      ? &faint
                    : state.kind == SegmentState::Kind::Static ? &dashed
                                                               : &solid;
        dc.SelectObject(pen);
        Segment(dc, from, to);
        if (!(length > 2.0 * (kArrowLength + kArrowGap))) {
            continue;
        }
        dc.SelectObject(state.kind == SegmentState::Kind::Cut ? &faint : &solid);
        // The arrowhead at the end the model is laid towards.
        const bool reversed = state.kind == SegmentState::Kind::Replaced && state.reverse;
        const QPointF along = (reversed ? from - to : to - from) / length;
        const QPointF tip = (reversed ? from : to) - along * kArrowGap;
        const QPointF side(-along.y(), along.x());
        const QPointF back = tip - along * kArrowLength;
        Segment(dc, tip, back + side * kArrowHalfWidth);
        Segment(dc, tip, back - side * kArrowHalfWidth);
        if (state.kind != SegmentState::Kind::Replaced) {
            continue;
        }
        // The tick on the side the model is laid on: left of the segment's own direction on
        // the model (above a base that runs to the right), on the other side where flipped or
        // reversed alone. The form's y runs down, so the model's left is (d.y, -d.x) there.
        const QPointF forward = (to - from) / length;
        const QPointF left(forward.y(), -forward.x());
        const QPointF normal = state.flip != state.reverse ? -left : left;
        const QPointF middle = (from + to) / 2.0;
        Segment(dc, middle, middle + normal * kTickLength);
    }
    dc.SelectObject(previous);
}

void DrawGridCells(CDC& dc, const CustomModel& model, const PreviewFit& fit) {
    const GridModel grid = GridModel::Of(model.flags);
    CPen line(PS_SOLID, 1, kGridLineColour);
    CPen* previous = dc.SelectObject(&line);
    for (int column = 1; column < grid.columns; ++column) {
        const double x = 100.0 * column / grid.columns;
        Segment(dc, fit.ToForm(x, 0.0), fit.ToForm(x, 100.0));
    }
    for (int row = 1; row < grid.rows; ++row) {
        const double y = 100.0 * row / grid.rows;
        Segment(dc, fit.ToForm(0.0, y), fit.ToForm(100.0, y));
    }
    dc.SelectObject(previous);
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
    DrawPointMarkers(dc, *entry, edited.points, fits[0],
                     frame.selectedPoint >= 1 ? frame.selectedPoint : -1);
}
