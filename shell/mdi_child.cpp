#include "mdi_child.h"

#include "mdi_frame.h"
#include "torvelin_doc.h"

#include <QMdiArea>
#include <QScrollArea>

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

MdiFrameWindow* MdiChildFrame::GetMDIFrame() const {
    QMdiArea* area = mdiArea();
    return area != nullptr ? qobject_cast<MdiFrameWindow*>(area->window()) : nullptr;
}
