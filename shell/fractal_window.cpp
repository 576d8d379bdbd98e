#include "shell/fractal_window.h"

#include "fractals/draw_fractal.h"
#include "fractals/kinds.h"
#include "platform/qt_dc.h"
#include "shell/doc_template.h"
#include "shell/fractal_keys.h"
#include "shell/mdi_frame.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QWheelEvent>

namespace {

// Where a fractal window sits in the workspace, from the main window's outer size.
constexpr int kWidthLess = 190;
constexpr int kHeightLess = 95;

} // namespace

// ---- Frame ------------------------------------------------------------------------------------

CChildFrame::CChildFrame(QWidget* parent) : MdiChildFrame(parent) {
    setGeometry(kChildLeft, 0, 100, 100);
    setWindowTitle(QString::fromLatin1(kTitle));
}

void CChildFrame::Open(FractalWindowRequest request) {
    line = request.line;
    customModel = std::move(request.model);
    opener = request.opener;
    kindSource = std::move(request.kindSource);
    opened = true;
    view = request.view.IsValid() ? request.view : FractalView{};
    depthFollowsZoom = request.depthFollowsZoom;
    if (CTorvelinView* window = View()) {
        window->depth = request.depth;
    }
}

std::optional<FractalDocument> CChildFrame::DocumentContent() const {
    FractalDocument document;
    document.line = line;
    document.model = customModel;
    document.view = view;
    document.depthFollowsZoom = depthFollowsZoom;
    if (const CTorvelinView* view = View()) {
        document.depth = view->depth;
        document.typeKey = view->typeKey;
    }
    if (document.typeKey.empty() && kindSource && !customModelLoaded) {
        document.typeKey = kindSource();
    }
    // A window that draws nothing keeps nothing of what it was opened with.
    if (!opened) {
        document.typeKey.clear();
    }
    return document;
}

CTorvelinView* CChildFrame::View() const {
    return qobject_cast<CTorvelinView*>(widget());
}

void CChildFrame::PlaceAndTitle() {
    if (const MdiFrameWindow* mainFrame = GetMDIFrame()) {
        const QRect outer = mainFrame->frameGeometry();
        // The size from the main window's outer size, but never past the workspace: a window
        // manager's title bar, or a large font's menus, take from it what the outer size keeps.
        const QRect workspace = mainFrame->Workspace()->viewport()->rect();
        const int width = std::min(outer.width() - kWidthLess, workspace.right() + 1 - kChildLeft);
        const int height =
            std::min(outer.height() - kHeightLess, workspace.bottom() + 1 - kChildTop);
        raise();
        setGeometry(kChildLeft, kChildTop, std::max(0, width), std::max(0, height));
    }
    setWindowTitle(QString::fromLatin1(kTitle));
    update();
}

void CChildFrame::showEvent(QShowEvent* event) {
    MdiChildFrame::showEvent(event);
    // A maximised or minimised window keeps the place the workspace gives it.
    if (TakesItsPlace()) {
        PlaceAndTitle();
    }
}

void CChildFrame::hideEvent(QHideEvent* event) {
    MdiChildFrame::hideEvent(event);
    if (TakesItsPlace()) {
        PlaceAndTitle();
    }
}

void CChildFrame::resizeEvent(QResizeEvent* event) {
    MdiChildFrame::resizeEvent(event);
    // A resized window shows its new size at once.
    if (CTorvelinView* view = View(); view != nullptr && view->isVisible()) {
        view->repaint();
    }
}

CChildFrame* MakeFractalFrame() {
    auto* frame = new CChildFrame;
    frame->setWidget(new CTorvelinView);
    return frame;
}

CChildFrame* OpenFractalWindow(MdiFrameWindow* mainFrame, FractalWindowRequest request) {
    DocTemplate* fractalTemplate = mainFrame != nullptr ? mainFrame->FractalTemplate() : nullptr;
    auto* frame = fractalTemplate == nullptr
                      ? nullptr
                      : qobject_cast<CChildFrame*>(
                            fractalTemplate->CreateNewFrame(fractalTemplate->CreateNewDocument()));
    if (frame == nullptr) {
        return nullptr;
    }
    const QString clampedNote = QString::fromStdString(request.clampedNote);
    frame->Open(std::move(request));
    frame->show();
    if (!clampedNote.isEmpty()) {
        mainFrame->statusBar()->showMessage(clampedNote);
    }
    // The new window takes the keyboard, so + - * / work at once.
    if (QMdiArea* workspace = frame->mdiArea()) {
        workspace->setActiveSubWindow(frame);
    }
    if (CTorvelinView* view = frame->View()) {
        view->setFocus();
        view->repaint();
    }
    return frame;
}

// ---- View -------------------------------------------------------------------------------------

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

CTorvelinView::CTorvelinView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setMouseTracking(true);
    // One drawing at a time: a newer view cancels the one under way, which then ends at its
    // next step.
    viewDrawings.setMaxThreadCount(1);
}

CTorvelinView::~CTorvelinView() {
    for (const auto& drawing : running) {
        drawing->cancel = true;
    }
    CancelFinishing();
    viewDrawings.waitForDone();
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
        mainFrame->statusBar()->clearMessage();
    }
}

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
        QPainter painter(this);
        PaintInterim(painter, *frame);
        return;
    }
    // A repaint that changes nothing the drawing reads shows the last picture again.
    if (!pictureKey || *pictureKey != key) {
        CancelFinishing();
        picture = QImage(size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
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
    const double across = std::max(1, width() / 10);
    const double down = std::max(1, height() / 10);
    if (frame != nullptr && modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Left:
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
        QWidget::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    if (frame != nullptr && text.size() == 1) {
        FractalKeyState state{depth, frame->line.endX, startX};
        if (ApplyFractalKey(text.at(0).toLatin1(), state)) {
            const bool changed = depth != state.depth || frame->line.endX != state.endX;
            depth = state.depth;
            frame->line.endX = state.endX;
            repaint();
            if (changed) {
                frame->NoteEdited();
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void CTorvelinView::PrintTo(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    // One pixel of the window becomes as large on paper as on screen, or the window is made
    // smaller to fit the printable area.
    double scale = static_cast<double>(printer.logicalDpiX()) / logicalDpiX();
    const QRect page = painter.viewport();
    if (width() > 0 && height() > 0) {
        scale = std::min({scale, static_cast<double>(page.width()) / width(),
                          static_cast<double>(page.height()) / height()});
    }
    painter.scale(scale, scale);
    // The labels as large against the figure as on screen: the window's font, in pixels of the
    // window.
    QFont labels = font();
    labels.setPixelSize(QFontInfo(font()).pixelSize());
    painter.setFont(labels);
    QPainterDC dc(painter);
    OnDraw(&dc);
}

void CTorvelinView::OnFilePrint() {
    CChildFrame* frame = GetParentFrame();
    MdiFrameWindow* mainFrame = frame != nullptr ? frame->GetMDIFrame() : nullptr;
    if (mainFrame == nullptr) {
        return;
    }
    QPrintDialog dialog(&mainFrame->Printer(), this);
    if (dialog.exec() == QDialog::Accepted) {
        PrintTo(mainFrame->Printer());
    }
}

void CTorvelinView::OnFilePrintPreview() {
    CChildFrame* frame = GetParentFrame();
    MdiFrameWindow* mainFrame = frame != nullptr ? frame->GetMDIFrame() : nullptr;
    if (mainFrame == nullptr) {
        return;
    }
    QPrintPreviewDialog preview(&mainFrame->Printer(), this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { PrintTo(*printer); });
    preview.exec();
}

// ---- The view: zoom and pan ---------------------------------------------------------------------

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
    frame->depthFollowsZoom = follows;
    DrawViewLater();
    frame->NoteEdited();
}

void CTorvelinView::SetView(const FractalView& view) {
    CChildFrame* frame = GetParentFrame();
    if (frame == nullptr || !view.IsValid() || view.zoom < kLeastZoom || view.zoom > kMostZoom ||
        view == frame->view) {
        return;
    }
    frame->view = view;
    DrawViewLater();
    frame->NoteEdited();
    ShowStatus(underMouse() ? std::optional<QPointF>(mapFromGlobal(QCursor::pos())) : std::nullopt);
}

void CTorvelinView::ZoomAt(double factor, QPointF at) {
    const FractalView view = CurrentView();
    const double zoom = std::clamp(view.zoom * factor, kLeastZoom, kMostZoom);
    if (!(factor > 0.0) || zoom == view.zoom) {
        return;
    }
    const QPointF shown = ShownAt(at);
    SetView(view.ZoomedAbout(zoom / view.zoom, shown.x(), shown.y()));
}

void CTorvelinView::ZoomAboutCentre(double factor) {
    ZoomAt(factor, QPointF(width() / 2.0, height() / 2.0));
}

void CTorvelinView::PanBy(QPointF pixels) {
    SetView(CurrentView().Panned(pixels.x(), -pixels.y()));
}

void CTorvelinView::ResetView() {
    SetView(FractalView{});
}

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

void CTorvelinView::wheelEvent(QWheelEvent* event) {
    // A notch is 120 eighths of a degree; touchpads send smaller steps, zoomed in proportion.
    QPoint delta = event->angleDelta();
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    if (steps == 0 || GetParentFrame() == nullptr) {
        QWidget::wheelEvent(event);
        return;
    }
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
        PanBy(at - *dragFrom);
        dragFrom = at;
    }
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
