#include "editor/generator_marks.h"
#include "fractals/grid_model.h"
#include "fractals/segment_state.h"

#include "editor/preview_layout.h"

#include <cmath>

namespace {

// The orientation marks, in form pixels: an arrowhead's length and half width, a tick's length.
constexpr double kArrowLength = 7.0;
constexpr double kArrowHalfWidth = 3.5;
constexpr double kTickLength = 5.0;
// The arrowhead's tip stands this share of the segment along it, towards the end the model is
// laid towards: clear of both ends' markers and of the numbers beside them.
constexpr double kArrowAlong = 0.75;
// The shortest segment that takes an arrowhead.
constexpr double kArrowGap = kMarkerRadius + 2.0;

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
        const QPointF tip = (reversed ? to : from) + along * (kArrowAlong * length);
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
