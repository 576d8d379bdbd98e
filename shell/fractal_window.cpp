#include "shell/fractal_window.h"

#include "fractals/draw_fractal.h"
#include "shell/fractal_keys.h"
#include "shell/mdi_frame.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStatusBar>

CTorvelinView::CTorvelinView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // Without tracking, moves with no button down would not arrive and the status bar could not
    // follow the cursor.
    setMouseTracking(true);
    // One drawing at a time: a newer view cancels the one under way, which then ends at its
    // next step.
    viewDrawings.setMaxThreadCount(1);
}

CChildFrame* CTorvelinView::GetParentFrame() const {
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<CChildFrame*>(w)) {
            return frame;
        }
    }
    return nullptr;
}

bool CTorvelinView::Gather(CChildFrame& frame) {
    // An empty answer leaves typeKey empty, so the source is asked again on the next call; once a
    // kind is known it is kept.
    if (frame.kindSource && typeKey.empty() && !frame.customModelLoaded) {
        typeKey = frame.kindSource();
    }
    startX = frame.line.startX;
    endX = frame.line.endX;
    startY = frame.line.startY;
    endY = frame.line.endY;
    // A window that File > New or File > Open made stays blank.
    return frame.opened;
}

FractalInputs CTorvelinView::InputsOf(const CChildFrame& frame) const {
    FractalInputs inputs;
    inputs.typeKey = typeKey;
    inputs.line = {startX, startY, endX, endY};
    inputs.view = frame.view;
    inputs.depth = DrawnDepthIn(frame);
    inputs.windowWidth = width();
    inputs.windowHeight = height();
    inputs.workBudget = workBudget;
    if (frame.customModel) {
        // Points into the frame; NewDrawing swaps in its own copy before a drawing goes to another
        // thread.
        inputs.customModel = &*frame.customModel;
    }
    return inputs;
}

FractalInputs CTorvelinView::Inputs() const {
    const CChildFrame* frame = GetParentFrame();
    return frame != nullptr ? InputsOf(*frame) : FractalInputs{};
}

FractalDrawn CTorvelinView::DrawGathered(CChildFrame& frame, CDC& dc) {
    const FractalDrawn drawn = DrawFractal(dc, FinishedInputs(InputsOf(frame)));
    if (drawn.customModelLoaded) {
        frame.customModelLoaded = true;
    }
    return drawn;
}

void CTorvelinView::OnDraw(CDC* pDC) {
    CChildFrame* frame = GetParentFrame();
    if (frame == nullptr || pDC == nullptr || !Gather(*frame)) {
        return;
    }
    DrawGathered(*frame, *pDC);
}

void CTorvelinView::ReportCut(CChildFrame& frame, bool cut) {
    const bool wasCut = lastDrawingCut;
    lastDrawingCut = cut;
    MdiFrameWindow* mainFrame = frame.GetMDIFrame();
    if (mainFrame == nullptr) {
        return;
    }
    if (cut) {
        mainFrame->statusBar()->showMessage(
            QStringLiteral("The drawing was cut short: it reached its limit of %L1 steps and "
                           "primitives.")
                .arg(workBudget));
    } else if (wasCut) {
        // Cleared only when this view's previous drawing was cut, so that an ordinary drawing does
        // not wipe messages from elsewhere.
        mainFrame->statusBar()->clearMessage();
    }
}

// Call it after Gather, whose copies it reads. The size is part of the key, so a resized window is
// drawn anew.
CTorvelinView::DrawingKey CTorvelinView::KeyOf(const CChildFrame* frame, bool draws) const {
    return {typeKey,
            startX,
            startY,
            endX,
            endY,
            frame != nullptr ? DrawnDepthIn(*frame) : depth,
            width(),
            height(),
            frame != nullptr && frame->customModel.has_value(),
            draws,
            frame != nullptr ? frame->view : FractalView{}};
}

void CTorvelinView::paintEvent(QPaintEvent*) {
    CChildFrame* frame = GetParentFrame();
    const bool draws = frame != nullptr && Gather(*frame);
    const DrawingKey key = KeyOf(frame, draws);
    // While the view is drawn off the interface thread, the last picture stands in for it.
    if ((!pictureKey || *pictureKey != key) && draws && DrawingPending()) {
        // The picture and its key stay untouched here; TakeViewDrawing replaces them and asks for
        // another paint.
        QPainter painter(this);
        PaintInterim(painter, *frame);
        return;
    }
    // A repaint that changes nothing the drawing reads shows the last picture again.
    if (!pictureKey || *pictureKey != key) {
        CancelFinishing();
        picture = QImage(size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        // Stored even for a blank or empty window, so that later repaints do not start over, and
        // before FinishLater, which needs it.
        pictureKey = key;
        pictureView = key.view;
        if (draws && !picture.isNull()) {
            const FractalDrawn drawn = pictures.Draw(InputsOf(*frame), picture);
            if (drawn.customModelLoaded) {
                frame->customModelLoaded = true;
            }
            ++drawings;
            ReportCut(*frame, drawn.budgetReached);
            FinishLater(*frame, drawn);
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

void CTorvelinView::keyPressEvent(QKeyEvent* event) {
    CChildFrame* frame = GetParentFrame();
    // The view's keys: arrows pan a tenth of the window, Ctrl with plus or minus zooms about the
    // middle, Home shows the window's own picture (the main window's menu takes these first).
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // A width of 620 gives 62; the floor of 1 keeps the arrows working in a window under 10 pixels
    // wide.
    const double across = std::max(1, width() / 10);
    const double down = std::max(1, height() / 10);
    if (frame != nullptr && modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Left:
            // The picture moves right, which brings in what lay to the left.
            PanBy({across, 0});
            return;
        case Qt::Key_Right:
            PanBy({-across, 0});
            return;
        case Qt::Key_Up:
            PanBy({0, down});
            return;
        case Qt::Key_Down:
            PanBy({0, -down});
            return;
        case Qt::Key_Home:
            ResetView();
            return;
        default:
            break;
        }
    }
    if (frame != nullptr && (modifiers & Qt::ControlModifier) != 0) {
        if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
            ZoomAboutCentre(kZoomStep);
            return;
        }
        if (event->key() == Qt::Key_Minus) {
            ZoomAboutCentre(1.0 / kZoomStep);
            return;
        }
        // Other Ctrl combinations end here and do not reach ApplyFractalKey.
        QWidget::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    if (frame != nullptr && text.size() == 1) {
        // The end x is taken from the frame and written back there, because Gather overwrites the
        // view's copy on the next paint.
        FractalKeyState state{depth, frame->line.endX, startX};
        if (ApplyFractalKey(text.at(0).toLatin1(), state)) {
            const bool changed = depth != state.depth || frame->line.endX != state.endX;
            depth = state.depth;
            frame->line.endX = state.endX;
            repaint();
            // A key can be accepted without effect, such as - at depth 0; the window then repaints
            // but is not noted as edited.
            if (changed) {
                frame->NoteEdited();
            }
        }
    }
    QWidget::keyPressEvent(event);
}
