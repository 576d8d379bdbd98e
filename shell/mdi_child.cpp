#include "shell/mdi_child.h"

#include "shell/mdi_frame.h"
#include "shell/resources.h"
#include "shell/torvelin_doc.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>
#include <utility>

MdiChildFrame::MdiChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Without an icon of its own, a child window shows Qt's.
    setWindowIcon(ProgramIcon());
    // The window menu's own shortcuts would make Ctrl+F4 ambiguous with File > Close, and
    // neither would act: File > Close alone takes it.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) {
            action->setShortcuts({});
        }
    }
    static int windowsMade = 0;
    recoveryKey = ++windowsMade;
}

MdiChildFrame::~MdiChildFrame() = default;

void MdiChildFrame::SetScrollingForm(QWidget* form) {
    // The form's own size, as its designer laid it out, is the least it is shown at.
    form->setMinimumSize(form->size());
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(form);
    setWidget(area);
}

QWidget* MdiChildFrame::ScrollingForm() const {
    const auto* area = qobject_cast<QScrollArea*>(widget());
    return area != nullptr ? area->widget() : nullptr;
}

void MdiChildFrame::SetModified(bool edited) {
    if (modified != edited) {
        modified = edited;
        ModifiedChanged();
    }
}

bool MdiChildFrame::HasUnsavedChanges() const {
    if (IsModified()) {
        return true;
    }
    if (GetDocument() == nullptr || GetDocument()->GetPathName().isEmpty()) {
        return false;
    }
    const std::optional<FractalDocument> content = DocumentContent();
    return content && WriteDocument(*content) != SavedContent();
}

QString MdiChildFrame::UnsavedName() const {
    const QString path = GetDocument() != nullptr ? GetDocument()->GetPathName() : QString();
    return path.isEmpty() ? QStringLiteral("A window")
                          : QStringLiteral("The window of %1").arg(QFileInfo(path).fileName());
}

bool MdiChildFrame::MayClose(const QString& question) {
    MdiFrameWindow* mainFrame = GetMDIFrame();
    if (mainFrame == nullptr || !HasUnsavedChanges()) {
        return true;
    }
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Torveli"), question,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    FocusMainWindowLater(mainFrame);
    // Anything but Save or Discard keeps the window open.
    if ((answer != QMessageBox::Save && answer != QMessageBox::Discard) ||
        (answer == QMessageBox::Save && !mainFrame->SaveChild(*this))) {
        return false;
    }
    ForgetUnsavedChanges();
    return true;
}

void MdiChildFrame::ForgetUnsavedChanges() {
    SetModified(false);
    if (GetDocument() != nullptr && !GetDocument()->GetPathName().isEmpty()) {
        if (const std::optional<FractalDocument> content = DocumentContent()) {
            savedContent = WriteDocument(*content);
        }
    }
}

void MdiChildFrame::closeEvent(QCloseEvent* event) {
    QMdiSubWindow::closeEvent(event);
    if (MdiFrameWindow* mainFrame = GetMDIFrame(); mainFrame != nullptr && event->isAccepted()) {
        // After the window has gone from view.
        QTimer::singleShot(0, mainFrame, [mainFrame] { mainFrame->ChildEdited(); });
    }
}

void MdiChildFrame::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // After the workspace has laid the window out its own way.
        QTimer::singleShot(0, this, [this] { FollowChildArea(); });
    }
}

void MdiChildFrame::FollowChildArea() {
    MdiFrameWindow* mainFrame = GetMDIFrame();
    if (mainFrame == nullptr || following) {
        return;
    }
    following = true;
    if (isMaximized()) {
        const QRect area = mainFrame->ChildArea();
        if (geometry() != area) {
            setGeometry(area);
        }
    } else if (isMinimized()) {
        mainFrame->OnWindowArrange();
    }
    following = false;
}

void MdiChildFrame::KeepWithinChildArea() {
    MdiFrameWindow* mainFrame = GetMDIFrame();
    if (mainFrame == nullptr || isMaximized() || isMinimized()) {
        return;
    }
    // Moved back into the area, and shrunk where it is larger, so that no part lies out of
    // reach (the workspace scrolls no window into view).
    const QRect area = mainFrame->ChildArea();
    if (area.width() <= 0 || area.height() <= 0) {
        return;
    }
    const auto fit = [](int start, int length, int areaStart, int areaLength) {
        length = std::min(length, areaLength);
        start = std::max(areaStart, std::min(start, areaStart + areaLength - length));
        return std::pair{start, length};
    };
    const QRect now = geometry();
    const auto [x, width] = fit(now.x(), now.width(), area.x(), area.width());
    const auto [y, height] = fit(now.y(), now.height(), area.y(), area.height());
    const QRect kept(x, y, std::max(width, minimumWidth()), std::max(height, minimumHeight()));
    if (kept != now) {
        setGeometry(kept);
    }
}

void MdiChildFrame::NoteEdited() {
    if (MdiFrameWindow* mainFrame = GetMDIFrame()) {
        mainFrame->ChildEdited();
    }
}

MdiFrameWindow* MdiChildFrame::GetMDIFrame() const {
    QMdiArea* area = mdiArea();
    return area != nullptr ? qobject_cast<MdiFrameWindow*>(area->window()) : nullptr;
}

void FocusMainWindowLater(MdiFrameWindow* mainFrame) {
    if (mainFrame == nullptr) {
        return;
    }
    // After the closing window is gone and the workspace has chosen the next active one.
    QTimer::singleShot(0, mainFrame, [mainFrame] {
        mainFrame->activateWindow();
        QMdiSubWindow* active = mainFrame->Workspace()->activeSubWindow();
        QWidget* target = active != nullptr && active->widget() != nullptr
                              ? active->widget()
                              : static_cast<QWidget*>(mainFrame);
        target->setFocus(Qt::OtherFocusReason);
    });
}
