// A fractal view's zoom and pan: the view's arithmetic, the wheel, dragging, and what the status
// bar says of them.
#include "shell/fractal_window.h"

#include "fractals/kinds.h"
#include "shell/mdi_frame.h"

#include <QMouseEvent>
#include <QWheelEvent>

FractalView CTorvelinView::CurrentView() const {
    const CChildFrame* frame = GetParentFrame();
    return frame != nullptr ? frame->view : FractalView{};
}

bool CTorvelinView::DepthFollowsZoom() const {
    const CChildFrame* frame = GetParentFrame();
    return frame != nullptr && frame->depthFollowsZoom;
}

int CTorvelinView::DrawnDepth() const {
    const CChildFrame* frame = GetParentFrame();
    return frame != nullptr ? DrawnDepthIn(*frame) : depth;
}

// InputsOf and KeyOf both take the depth from here, so a zoom that changes the followed depth also
// changes the picture's key.
int CTorvelinView::DrawnDepthIn(const CChildFrame& frame) const {
    if (!frame.depthFollowsZoom) {
        return depth;
    }
    return DepthFollowingZoom(typeKey, frame.customModel ? &*frame.customModel : nullptr, depth,
                              frame.view.zoom);
}

void CTorvelinView::SetDepthFollowsZoom(bool follows) {
    CChildFrame* frame = GetParentFrame();
    if (frame == nullptr || frame->depthFollowsZoom == follows) {
        return;
    }
    // Stored before DrawViewLater, which reads the flag through DrawnDepthIn.
    frame->depthFollowsZoom = follows;
    DrawViewLater();
    frame->NoteEdited();
}

void CTorvelinView::SetView(const FractalView& view) {
    CChildFrame* frame = GetParentFrame();
    // A zoom out of range is refused here, not clamped; ZoomAt clamps before it calls. An equal
    // view stops too, so it neither cancels a drawing under way nor calls NoteEdited.
    if (frame == nullptr || !view.IsValid() || view.zoom < kLeastZoom || view.zoom > kMostZoom ||
        view == frame->view) {
        return;
    }
    frame->view = view;
    DrawViewLater();
    frame->NoteEdited();
    // The new view puts another point under a cursor that has not moved, so the status is written
    // again without a mouse event.
    ShowStatus(underMouse() ? std::optional<QPointF>(mapFromGlobal(QCursor::pos())) : std::nullopt);
}

void CTorvelinView::ZoomAt(double factor, QPointF at) {
    const FractalView view = CurrentView();
    const double zoom = std::clamp(view.zoom * factor, kLeastZoom, kMostZoom);
    // Written as a negation so that a NaN factor is refused as well. An equal zoom is what a view
    // already at its limit gets.
    if (!(factor > 0.0) || zoom == view.zoom) {
        return;
    }
    const QPointF shown = ShownAt(at);
    // The ratio reached is passed on, not factor: where the limit leaves room for 1.1 of a wanted
    // 1.25, the view scales by 1.1.
    SetView(view.ZoomedAbout(zoom / view.zoom, shown.x(), shown.y()));
}

void CTorvelinView::ZoomAboutCentre(double factor) {
    ZoomAt(factor, QPointF(width() / 2.0, height() / 2.0));
}

void CTorvelinView::PanBy(QPointF pixels) {
    // Window y grows downwards and the view's y upwards, hence the minus.
    SetView(CurrentView().Panned(pixels.x(), -pixels.y()));
}

void CTorvelinView::ResetView() {
    SetView(FractalView{});
}

// Measures y up from the baseline, so a pixel 10 lower in the window gives a y 10 smaller.
QPointF CTorvelinView::ShownAt(QPointF at) const {
    const double canvasHeight = static_cast<double>(height()) - kCanvasInset;
    return {at.x() - kWindowXOffset, canvasHeight - kWindowYOffset - at.y()};
}

QPointF CTorvelinView::CanvasPointAt(QPointF at) const {
    const FractalView view = CurrentView();
    const QPointF shown = ShownAt(at);
    return {view.CanvasX(shown.x()), view.CanvasY(shown.y())};
}

QString CTorvelinView::ViewStatus(std::optional<QPointF> cursor) const {
    const double zoom = CurrentView().zoom;
    QString text = zoom >= 1e6 || zoom < 0.01
                       ? QStringLiteral("Zoom %1x").arg(zoom, 0, 'e', 3)
                       : QStringLiteral("Zoom %L1x").arg(zoom, 0, 'f', zoom < 10 ? 3 : 1);
    // The decimals grow with the zoom: at 250, log10 is about 2.4, rounded up to 3, plus 1 gives
    // 4. A zoom of 1 or less gives 1.
    if (cursor) {
        // Enough decimals to tell neighbouring pixels apart.
        const int decimals =
            std::clamp(static_cast<int>(std::ceil(std::log10(std::max(zoom, 1.0)))) + 1, 1, 15);
        const QPointF point = CanvasPointAt(*cursor);
        text += QStringLiteral("   x: %1  y: %2")
                    .arg(point.x(), 0, 'f', decimals)
                    .arg(point.y(), 0, 'f', decimals);
    }
    return text;
}

void CTorvelinView::ShowStatus(std::optional<QPointF> cursor) const {
    const CChildFrame* frame = GetParentFrame();
    if (MdiFrameWindow* mainFrame = frame != nullptr ? frame->GetMDIFrame() : nullptr) {
        mainFrame->ShowViewStatus(ViewStatus(cursor));
    }
}

void CTorvelinView::wheelEvent(QWheelEvent* event) {
    // A notch is 120 eighths of a degree; touchpads send smaller steps, zoomed in proportion.
    QPoint delta = event->angleDelta();
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    if (steps == 0 || GetParentFrame() == nullptr) {
        QWidget::wheelEvent(event);
        return;
    }
    // The power makes small steps add up: 120 gives 1.25, -120 gives 0.8, and eight steps of 15
    // multiply to the same 1.25 as one notch.
    ZoomAt(std::pow(kZoomStep, steps / 120.0), event->position());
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
    if (dragFrom && (event->buttons() & Qt::LeftButton) != 0) {
        const QPointF at = event->position();
        // Pans by the distance since the last move, so dragFrom must advance afterwards or earlier
        // movement would be added again.
        PanBy(at - *dragFrom);
        dragFrom = at;
    }
    // Comes after the pan, so that the point shown is read from the new view.
    ShowStatus(event->position());
    QWidget::mouseMoveEvent(event);
}

void CTorvelinView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragFrom) {
        dragFrom.reset();
        unsetCursor();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CTorvelinView::leaveEvent(QEvent* event) {
    ShowStatus(std::nullopt);
    QWidget::leaveEvent(event);
}
