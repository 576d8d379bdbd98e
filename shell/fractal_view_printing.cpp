// Printing a fractal view: a window pixel as large on paper as on screen.
#include "shell/fractal_window.h"

#include "platform/qt_dc.h"
#include "shell/mdi_frame.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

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
    // A background other than white is printed behind the figure, as the window shows it.
    const COLORREF background = Colours().background;
    if (background != RGB(255, 255, 255)) {
        painter.fillRect(QRect(0, 0, width(), height()),
                         QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
    }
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
