#include "mdi_child.h"

#include "mdi_frame.h"
#include "torvelin_doc.h"

#include <QEvent>
#include <QMdiArea>
#include <QScrollArea>
#include <QTimer>

MdiChildFrame::MdiChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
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

MdiFrameWindow* MdiChildFrame::GetMDIFrame() const {
    QMdiArea* area = mdiArea();
    return area != nullptr ? qobject_cast<MdiFrameWindow*>(area->window()) : nullptr;
}
