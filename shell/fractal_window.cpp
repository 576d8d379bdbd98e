#include "shell/fractal_window.h"

#include "fractals/draw_fractal.h"
#include "fractals/kinds.h"

#include <QKeyEvent>
#include <QPainter>

CTorvelinView::CTorvelinView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not clear the widget before a paint, so paintEvent has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // Without this, moves would arrive only with a button held and the cursor's point in the
    // status bar would stand still.
    setMouseTracking(true);
    connect(&scheduler, &PictureScheduler::ViewDrawn, this, &CTorvelinView::TakeViewDrawing);
    connect(&scheduler, &PictureScheduler::FinishedDrawn, this,
            &CTorvelinView::TakeFinishedDrawing);
}

CChildFrame* CTorvelinView::GetParentFrame() const {
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<CChildFrame*>(w)) {
            return frame;
        }
    }
    return nullptr;
}

const FractalScene& CTorvelinView::Scene() const {
    // Static because the function returns a reference, which must outlive the call.
    static const FractalScene none;
    const CChildFrame* frame = GetParentFrame();
    return frame != nullptr ? frame->scene : none;
}

bool CTorvelinView::Gather(CChildFrame& frame) {
    // The source may still give an empty key, and it is then asked again at the next call. This
    // can change the scene, so callers gather before they build a key or inputs from it.
    if (frame.kindSource && frame.scene.typeKey.empty() && !frame.customModelLoaded) {
        frame.scene.typeKey = frame.kindSource();
    }
    // A window that File > New or File > Open made stays blank.
    return frame.opened;
}

FractalInputs CTorvelinView::InputsOf(const CChildFrame& frame) const {
    FractalInputs inputs = WindowInputs(frame.scene, width(), height());
    inputs.workBudget = workBudget;
    return inputs;
}

FractalInputs CTorvelinView::Inputs() const {
    const CChildFrame* frame = GetParentFrame();
    return frame != nullptr ? InputsOf(*frame) : FractalInputs{};
}

void CTorvelinView::OnDraw(CDC* pDC) {
    CChildFrame* frame = GetParentFrame();
    if (frame == nullptr || pDC == nullptr || !Gather(*frame)) {
        return;
    }
    // Draws the finished figure straight to the device and leaves the stored picture and its key
    // alone. The flag is only raised, not cleared, when a drawing loads no model.
    if (DrawFractal(*pDC, FinishedInputs(InputsOf(*frame))).customModelLoaded) {
        frame->customModelLoaded = true;
    }
}

void CTorvelinView::ReportCut(bool cut) {
    const bool wasCut = lastDrawingCut;
    lastDrawingCut = cut;
    if (cut) {
        emit StatusMessage(
            QStringLiteral("The drawing was cut short: it reached its limit of %L1 steps and "
                           "primitives.")
                .arg(workBudget));
    } else if (wasCut) {
        // Sent only after a cut drawing, so that an ordinary one does not wipe an unrelated
        // message.
        emit StatusMessage(QString());
    }
}

void CTorvelinView::Drew(CChildFrame& frame, const FractalDrawn& drawn) {
    if (drawn.customModelLoaded) {
        frame.customModelLoaded = true;
    }
    ++drawings;
    ReportCut(drawn.budgetReached);
    // Any finishing still under way is for an earlier picture, so it goes before a new one is
    // asked for. Both callers set pictureKey before Drew, because the finished picture is accepted
    // only under that same key.
    scheduler.CancelFinishing();
    if (drawn.finer && !drawn.cancelled && !drawn.budgetReached && pictureKey) {
        scheduler.FinishLater(FinishedInputs(InputsOf(frame)), *pictureKey);
    }
}

PictureKey CTorvelinView::KeyOf(const CChildFrame* frame, bool draws) const {
    PictureKey key;
    if (frame != nullptr) {
        key.scene = frame->scene;
    }
    key.width = width();
    key.height = height();
    // Part of the key so that a blank picture is not reused once the window starts to draw.
    key.draws = draws;
    return key;
}

void CTorvelinView::paintEvent(QPaintEvent*) {
    CChildFrame* frame = GetParentFrame();
    const bool draws = frame != nullptr && Gather(*frame);
    const PictureKey key = KeyOf(frame, draws);
    // While the view is drawn off the interface thread, the last picture stands in for it.
    if ((!pictureKey || *pictureKey != key) && draws && DrawingPending()) {
        QPainter painter(this);
        PaintInterim(painter, *frame);
        return;
    }
    // A repaint that changes nothing the drawing reads shows the last picture again.
    if (!pictureKey || *pictureKey != key) {
        // The picture being finished is about to be replaced.
        scheduler.CancelFinishing();
        picture = QImage(size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        // Stored even when the image is null, as for a window of no size, so that nothing is
        // retried until the key changes.
        pictureKey = key;
        if (draws && !picture.isNull()) {
            Drew(*frame, pictures.Draw(InputsOf(*frame), picture));
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
    // A window with no kind to draw says how to get one; the picture itself stays blank.
    if (frame != nullptr && FindKindByKey(frame->scene.typeKey) == nullptr) {
        painter.setPen(Qt::darkGray);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, ChooseKindText());
    }
}

QString CTorvelinView::ChooseKindText() {
    return QStringLiteral("Choose a kind or a figure in the tree, then Show full.");
}

void CTorvelinView::keyPressEvent(QKeyEvent* event) {
    CChildFrame* frame = GetParentFrame();
    if (frame == nullptr) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (const std::optional<ViewCommand> command =
            ViewCommandOf(event->key(), event->modifiers())) {
        Run(*command);
        return;
    }
    // With Ctrl held, a key is a shortcut and none of + - * /.
    const QString text = event->text();
    if ((event->modifiers() & Qt::ControlModifier) == 0 && text.size() == 1) {
        // A character outside Latin-1 becomes 0 and matches no key. The comparison matters at the
        // bounds: minus at depth 0 returns an equal scene, which must not start a drawing or be
        // reported as a change.
        if (const std::optional<FractalScene> next =
                SceneAfterKey(frame->scene, text.at(0).toLatin1());
            next && *next != frame->scene) {
            frame->scene = *next;
            // Drawn off the interface thread, so that keys held down or typed on never wait;
            // the last picture stands in meanwhile.
            DrawViewLater();
            frame->SceneChanged();
        }
    }
    QWidget::keyPressEvent(event);
}
