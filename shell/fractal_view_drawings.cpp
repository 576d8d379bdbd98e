// How a fractal view draws off the interface thread: the newest view drawn on the view's own
// thread, older ones cancelled, the last picture standing in meanwhile, and the finished picture
// drawn after the first.
#include "shell/fractal_window.h"

#include "fractals/draw_fractal.h"
#include "fractals/view_transform.h"
#include "platform/qt_dc.h"

#include <QPainter>

void CTorvelinView::DrawViewLater() {
    CChildFrame* frame = GetParentFrame();
    if (frame != nullptr && Gather(*frame)) {
        scheduler.DrawLater(InputsOf(*frame), KeyOf(frame, true));
    }
    update();
}

void CTorvelinView::TakeViewDrawing(const std::shared_ptr<ScheduledPicture>& drawing) {
    CChildFrame* frame = GetParentFrame();
    const bool draws = frame != nullptr && Gather(*frame);
    if (frame != nullptr && !drawing->cancel.load() && !drawing->drawn.cancelled &&
        KeyOf(frame, draws) == drawing->key) {
        picture = std::move(drawing->image);
        pictureKey = drawing->key;
        Drew(*frame, drawing->drawn);
    }
    update();
}

void CTorvelinView::TakeFinishedDrawing(const std::shared_ptr<ScheduledPicture>& drawing) {
    // Every new picture cancels the finishing of the last one, so this one is still shown; a
    // picture cut short by the budget is no better than it.
    if (drawing->drawn.budgetReached || pictureKey != drawing->key) {
        return;
    }
    picture = std::move(drawing->image);
    update();
}

void CTorvelinView::PaintInterim(QPainter& painter, CChildFrame& frame) {
    painter.fillRect(rect(), Qt::white);
    const FractalView from = pictureKey ? pictureKey->scene.view : FractalView{};
    const FractalView& to = frame.scene.view;
    const double scale = to.zoom / from.zoom;
    if (!picture.isNull() && scale > 1.0 / 64 && scale < 64) {
        // Where the last picture's pixels show in the new view.
        const PixelMap laid = ViewTransform(height(), to).FromPictureOf(from);
        const double dx = laid.dx;
        const double dy = laid.dy;
        if (std::isfinite(dx) && std::isfinite(dy) && std::fabs(dx) < 1e6 && std::fabs(dy) < 1e6) {
            painter.setTransform(QTransform(scale, 0, 0, scale, dx, dy));
            painter.drawImage(0, 0, picture);
            painter.resetTransform();
        }
    }
    // The labels stay where they are.
    FractalInputs labels = InputsOf(frame);
    labels.drawFigure = false;
    QPainterDC dc(painter);
    DrawFractal(dc, labels);
}
