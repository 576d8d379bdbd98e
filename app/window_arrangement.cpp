// The Window menu's commands: new windows of a document, Cascade, Tile and Arrange Icons right of
// the pinned pane; and Help > About.
#include "app/main_frame.h"

#include "app/about_dialog.h"
#include "app/help_window.h"
#include "shell/doc_template.h"
#include "shell/selector_pane.h"
#include "shell/torvelin_doc.h"

#include <QMdiArea>
#include <cmath>

// The second window is a view of the same document: the active child's shared pointer is passed
// on, so both frames hold one document. Null comes back when no child is active.
MdiChildFrame* CMainFrame::OnWindowNew() {
    MdiChildFrame* active = ActiveChild();
    if (active == nullptr) {
        return nullptr;
    }
    const std::shared_ptr<CTorvelinDoc>& document = active->SharedDocument();
    MdiChildFrame* frame = document->GetDocTemplate().CreateNewFrame(document);
    frame->show();
    workspace->setActiveSubWindow(frame);
    return frame;
}

void CMainFrame::OnWindowArrange() {
    // Minimised windows in a row along the bottom of the area right of the pane.
    const QRect area = ArrangeArea();
    int x = area.left();
    for (QMdiSubWindow* child : workspace->subWindowList()) {
        if (child->isMinimized()) {
            const QSize size = child->size();
            // QRect::bottom() is the last row inside the area, hence the 1: with a bottom of 599
            // and a window 30 high, y is 570 and the window fills rows 570 to 599.
            child->move(x, area.bottom() + 1 - size.height());
            x += size.width();
        }
    }
}

QList<QMdiSubWindow*> CMainFrame::ArrangedWindows() const {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* child : workspace->subWindowList()) {
        if (child != selectorFrame && child->isVisible() && !child->isMinimized()) {
            windows.append(child);
        }
    }
    return windows;
}

QRect CMainFrame::ArrangeArea() const {
    QRect area = workspace->viewport()->rect();
    if (selectorFrame && selectorFrame->isVisible()) {
        // Again right() is the last column covered: a pane ending at column 199 gives a left edge
        // of 205, a gap of 5. Moving only the left edge narrows the area.
        area.setLeft(selectorFrame->geometry().right() + 1 + 5);
    }
    return area;
}

void CMainFrame::OnWindowCascade() {
    constexpr int kStep = 24;
    const QList<QMdiSubWindow*> windows = ArrangedWindows();
    const QRect area = ArrangeArea();
    // Every window gets one size, less the total shift, so that the last still ends at the area's
    // edge: four windows shift by 72, leaving 928 x 628 of 1000 x 700. The minimum of 200 x 150
    // wins in a small area, and the windows then run past it.
    const int shift = kStep * static_cast<int>(std::max<qsizetype>(windows.size() - 1, 0));
    const QSize size(std::max(area.width() - shift, 200), std::max(area.height() - shift, 150));
    int offset = 0;
    for (QMdiSubWindow* window : windows) {
        window->showNormal();
        window->setGeometry(QRect(area.topLeft() + QPoint(offset, offset), size));
        window->raise();
        offset += kStep;
    }
}

void CMainFrame::OnWindowTile() {
    const QList<QMdiSubWindow*> windows = ArrangedWindows();
    // Without windows the column count would be 0 and the row count a division by zero.
    if (windows.isEmpty()) {
        return;
    }
    const QRect area = ArrangeArea();
    const int count = static_cast<int>(windows.size());
    const int columns = static_cast<int>(std::ceil(std::sqrt(count)));
    // Rounded up: five windows make 3 columns and 2 rows, with the last cell left empty.
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const int column = i % columns;
        const int row = i / columns;
        // Multiplying before dividing lets neighbours share an edge: a width of 1000 in 3 columns
        // splits at 333 and 666, and the last column takes the spare pixel.
        const int left = area.left() + area.width() * column / columns;
        const int top = area.top() + area.height() * row / rows;
        const int right = area.left() + area.width() * (column + 1) / columns;
        const int bottom = area.top() + area.height() * (row + 1) / rows;
        windows[i]->showNormal();
        windows[i]->setGeometry(left, top, right - left, bottom - top);
    }
}

void CMainFrame::OnAppAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CMainFrame::OnHelpContents() {
    if (help == nullptr) {
        help = new HelpWindow(this);
    }
    help->show();
    help->raise();
    help->activateWindow();
}
