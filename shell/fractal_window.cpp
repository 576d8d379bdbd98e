#include "fractal_window.h"

#include "doc_template.h"
#include "draw_fractal.h"
#include "fractal_keys.h"
#include "mdi_frame.h"
#include "qt_dc.h"

#include <QFont>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>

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
    if (CTorvelinView* view = View()) {
        view->depth = request.depth;
    }
}

std::optional<FractalDocument> CChildFrame::DocumentContent() const {
    FractalDocument document;
    document.line = line;
    document.model = customModel;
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
    if (const QMainWindow* mainFrame = GetMDIFrame()) {
        const QRect outer = mainFrame->frameGeometry();
        raise();
        setGeometry(kChildLeft, kChildTop, std::max(0, outer.width() - kWidthLess),
                    std::max(0, outer.height() - kHeightLess));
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
    frame->Open(std::move(request));
    frame->show();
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

CTorvelinView::CTorvelinView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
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
    inputs.depth = depth;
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
    const FractalDrawn drawn = DrawFractal(dc, InputsOf(frame));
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

void CTorvelinView::paintEvent(QPaintEvent*) {
    CChildFrame* frame = GetParentFrame();
    const bool draws = frame != nullptr && Gather(*frame);
    const DrawingKey key{typeKey, startX,   startY,
                         endX,    endY,     depth,
                         width(), height(), frame != nullptr && frame->customModel.has_value(),
                         draws};
    // A repaint that changes nothing the drawing reads shows the last picture again.
    if (!pictureKey || *pictureKey != key) {
        picture = QImage(size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        if (draws && !picture.isNull()) {
            const FractalDrawn drawn = pictures.Draw(InputsOf(*frame), picture);
            if (drawn.customModelLoaded) {
                frame->customModelLoaded = true;
            }
            ++drawings;
            ReportCut(*frame, drawn.budgetReached);
        }
        pictureKey = key;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

void CTorvelinView::keyPressEvent(QKeyEvent* event) {
    CChildFrame* frame = GetParentFrame();
    const QString text = event->text();
    if (frame != nullptr && text.size() == 1) {
        FractalKeyState state{depth, frame->line.endX, startX};
        if (ApplyFractalKey(text.at(0).toLatin1(), state)) {
            depth = state.depth;
            frame->line.endX = state.endX;
            repaint();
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
