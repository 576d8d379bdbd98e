// A fractal view's zoom and pan: its keys, the wheel and dragging, through its navigator's
// arithmetic, and what the status bar is told of them.
#include "shell/fractal_window.h"

#include "render/figure_fit.h"

#include <QMouseEvent>
#include <QWheelEvent>

FractalView CTorvelinView::CurrentView() const {
    const CChildFrame* frame = GetParentFrame();
    return frame != nullptr ? frame->scene.view : FractalView{};
}

bool CTorvelinView::DepthFollowsZoom() const {
    const CChildFrame* frame = GetParentFrame();
    return frame != nullptr && frame->scene.depthFollowsZoom;
}

int CTorvelinView::DrawnDepth() const {
    const CChildFrame* frame = GetParentFrame();
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no argument.
    return ::DrawnDepth(frame != nullptr ? frame->scene : FractalScene{});
}

void CTorvelinView::SetDepthFollowsZoom(bool follows) {
    CChildFrame* frame = GetParentFrame();
    // Setting the same value again stops here, so it starts no drawing and tells the frame of no
    // change.
    if (frame == nullptr || frame->scene.depthFollowsZoom == follows) {
        return;
    }
    frame->scene.depthFollowsZoom = follows;
    DrawViewLater();
    frame->SceneChanged();
}

void CTorvelinView::SetColours(const ColourScheme& colours) {
    CChildFrame* frame = GetParentFrame();
    if (frame == nullptr || frame->scene.colours == colours) {
        return;
    }
    frame->scene.colours = colours;
    DrawViewLater();
    frame->SceneChanged();
}

ColourScheme CTorvelinView::Colours() const {
    const CChildFrame* frame = GetParentFrame();
    return frame != nullptr ? frame->scene.colours : ColourScheme{};
}

// Zooming, panning, resetting and fitting all end here, so a view that is not allowed or not new
// is turned away in one place. The scene takes the view before DrawViewLater, which reads its
// inputs and key from the frame.
void CTorvelinView::SetView(const FractalView& view) {
    CChildFrame* frame = GetParentFrame();
    if (frame == nullptr || !ViewNavigator::Allows(view) || view == frame->scene.view) {
        return;
    }
    frame->scene.view = view;
    DrawViewLater();
    frame->SceneChanged();
    // The point under a resting mouse changes with the view, so it is worked out again without
    // waiting for a move; with the mouse elsewhere no point is given.
    ShowStatus(underMouse() ? std::optional<QPointF>(mapFromGlobal(QCursor::pos())) : std::nullopt);
}

void CTorvelinView::Run(ViewCommand command) {
    if (const std::optional<FractalScene> next = SceneAfterCommand(Scene(), command, size())) {
        SetView(next->view);
    }
}

void CTorvelinView::ZoomAt(double factor, QPointF at) {
    // The navigator may have no view to give for this factor, and then the window stays as it is.
    if (const std::optional<FractalView> zoomed = Navigator().ZoomedAt(factor, at)) {
        SetView(*zoomed);
    }
}

void CTorvelinView::PanBy(QPointF pixels) {
    SetView(Navigator().PannedBy(pixels));
}

void CTorvelinView::ResetView() {
    SetView(FractalView{});
}

void CTorvelinView::FitFigure() {
    if (GetParentFrame() == nullptr) {
        return;
    }
    if (const std::optional<FractalView> fitted = FitView(Inputs())) {
        SetView(*fitted);
    }
}

QPointF CTorvelinView::CanvasPointAt(QPointF at) const {
    return Navigator().CanvasPointAt(at);
}

QString CTorvelinView::ViewStatus(std::optional<QPointF> cursor) const {
    return Navigator().Status(cursor);
}

void CTorvelinView::ShowStatus(std::optional<QPointF> cursor) {
    emit ViewStatusChanged(ViewStatus(cursor));
}

void CTorvelinView::wheelEvent(QWheelEvent* event) {
    // A notch is 120 eighths of a degree; touchpads send smaller steps, zoomed in proportion.
    QPoint delta = event->angleDelta();
    // The vertical turn wins; a turn that is only sideways zooms too.
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    if (steps == 0 || GetParentFrame() == nullptr) {
        QWidget::wheelEvent(event);
        return;
    }
    if (const std::optional<FractalScene> next =
            SceneAfterWheel(Scene(), steps, event->position(), size())) {
        SetView(next->view);
    }
    // Accepted even when the view could not change, so that a wheel turned at the zoom's limit
    // does not go on to a parent widget.
    event->accept();
}

void CTorvelinView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CTorvelinView::mouseMoveEvent(QMouseEvent* event) {
    // Moves arrive without a button as well, since the view tracks the mouse, so both a started
    // drag and a held left button are asked for.
    if (dragFrom && (event->buttons() & Qt::LeftButton) != 0) {
        const QPointF at = event->position();
        PanBy(at - *dragFrom);
        // Each move pans only by the step since the last one, as the view already holds the
        // earlier steps. A press at x 100 with moves to 103 and 108 pans by 3 and 5; measured from
        // the press it would pan by 3 and 8.
        dragFrom = at;
    }
    // Comes after the pan so that the status is worked out from the moved view.
    ShowStatus(event->position());
    QWidget::mouseMoveEvent(event);
}

void CTorvelinView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragFrom) {
        // Ends the drag, so later moves only update the status.
        dragFrom.reset();
        unsetCursor();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CTorvelinView::leaveEvent(QEvent* event) {
    // The status keeps the zoom but has no cursor point once the mouse is outside.
    ShowStatus(std::nullopt);
    QWidget::leaveEvent(event);
}
