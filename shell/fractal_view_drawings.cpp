// How a fractal view draws off the interface thread: the newest view drawn on the view's own
// thread, older ones cancelled, the last picture standing in meanwhile, and the finished picture
// drawn after the first.
#include "shell/fractal_window.h"

#include "fractals/draw_fractal.h"
#include "platform/qt_dc.h"

#include <QCoreApplication>
#include <QPainter>

// A drawing of the view made off the interface thread, with its own copy of what it reads.
struct CTorvelinView::ViewDrawing {
    long long serial = 0;
    std::string typeKey;
    std::optional<CustomModel> model;
    FractalInputs inputs;
    DrawingKey key;
    std::atomic<bool> cancel{false};
    QImage image;
    FractalDrawn drawn;
};

CTorvelinView::~CTorvelinView() {
    for (const auto& drawing : running) {
        drawing->cancel = true;
    }
    CancelFinishing();
    viewDrawings.waitForDone();
}

void CTorvelinView::DrawViewLater() {
    CChildFrame* frame = GetParentFrame();
    if (frame == nullptr || !Gather(*frame)) {
        update();
        return;
    }
    for (const auto& drawing : running) {
        drawing->cancel = true;
    }
    CancelFinishing();
    const auto drawing = NewDrawing(*frame, InputsOf(*frame), KeyOf(frame, true));
    drawing->serial = ++pendingSerial;
    running.push_back(drawing);
    StartDrawing(drawing, nullptr, &CTorvelinView::TakeViewDrawing);
    update();
}

std::shared_ptr<CTorvelinView::ViewDrawing> CTorvelinView::NewDrawing(const CChildFrame& frame,
                                                                      const FractalInputs& inputs,
                                                                      const DrawingKey& key) const {
    auto drawing = std::make_shared<ViewDrawing>();
    drawing->typeKey = typeKey;
    drawing->model = frame.customModel;
    drawing->inputs = inputs;
    drawing->inputs.typeKey = drawing->typeKey;
    drawing->inputs.customModel = drawing->model ? &*drawing->model : nullptr;
    drawing->inputs.cancel = &drawing->cancel;
    drawing->key = key;
    return drawing;
}

void CTorvelinView::StartDrawing(const std::shared_ptr<ViewDrawing>& drawing,
                                 FractalPicture* keeping,
                                 void (CTorvelinView::*take)(const std::shared_ptr<ViewDrawing>&)) {
    viewDrawings.start([this, drawing, keeping, take] {
        if (!drawing->cancel.load()) {
            drawing->drawn = keeping != nullptr
                                 ? keeping->Draw(drawing->inputs, drawing->image)
                                 : FractalPicture::DrawOnce(drawing->inputs, drawing->image);
        }
        // The view outlives its drawings: its destructor waits for them.
        QMetaObject::invokeMethod(
            this, [this, drawing, take] { (this->*take)(drawing); }, Qt::QueuedConnection);
    });
}

void CTorvelinView::TakeViewDrawing(const std::shared_ptr<ViewDrawing>& drawing) {
    std::erase(running, drawing);
    if (drawing->serial != pendingSerial) {
        return; // a newer view is on its way
    }
    shownSerial = drawing->serial;
    CChildFrame* frame = GetParentFrame();
    const bool draws = frame != nullptr && Gather(*frame);
    if (frame != nullptr && !drawing->cancel.load() && !drawing->drawn.cancelled &&
        KeyOf(frame, draws) == drawing->key) {
        picture = std::move(drawing->image);
        pictureKey = drawing->key;
        pictureView = drawing->key.view;
        ++drawings;
        if (drawing->drawn.customModelLoaded) {
            frame->customModelLoaded = true;
        }
        ReportCut(*frame, drawing->drawn.budgetReached);
        FinishLater(*frame, drawing->drawn);
    }
    update();
}

void CTorvelinView::FinishLater(CChildFrame& frame, const FractalDrawn& drawn) {
    CancelFinishing();
    if (!drawn.finer || drawn.cancelled || drawn.budgetReached || !pictureKey) {
        return;
    }
    finishing = NewDrawing(frame, FinishedInputs(InputsOf(frame)), *pictureKey);
    StartDrawing(finishing, &finishedPictures, &CTorvelinView::TakeFineDrawing);
}

void CTorvelinView::TakeFineDrawing(const std::shared_ptr<ViewDrawing>& drawing) {
    if (drawing != finishing) {
        return; // cancelled: the window has drawn something else since
    }
    finishing.reset();
    // Every new picture cancels the finishing of the last one, so this one is still shown; a
    // picture cut short by the budget is no better than it.
    if (drawing->drawn.budgetReached || pictureKey != drawing->key) {
        return;
    }
    picture = std::move(drawing->image);
    update();
}

void CTorvelinView::CancelFinishing() {
    if (finishing) {
        finishing->cancel = true;
        finishing.reset();
    }
}

void CTorvelinView::FinishDrawing() {
    viewDrawings.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void CTorvelinView::PaintInterim(QPainter& painter, CChildFrame& frame) {
    painter.fillRect(rect(), Qt::white);
    const FractalView& from = pictureView;
    const FractalView& to = frame.view;
    const double scale = to.zoom / from.zoom;
    if (!picture.isNull() && scale > 1.0 / 64 && scale < 64) {
        // Where the last picture's pixels show in the new view.
        const double canvasHeight = static_cast<double>(height()) - kCanvasInset;
        const double baseline = canvasHeight - kWindowYOffset;
        const double dx = kWindowXOffset + to.offsetX - scale * (kWindowXOffset + from.offsetX);
        const double dy = baseline * (1.0 - scale) + scale * from.offsetY - to.offsetY;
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
