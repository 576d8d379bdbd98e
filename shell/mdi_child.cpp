#include "mdi_child.h"

#include "mdi_frame.h"
#include "torvelin_doc.h"

#include <QMdiArea>

MdiChildFrame::MdiChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
}

MdiChildFrame::~MdiChildFrame() = default;

MdiFrameWindow* MdiChildFrame::GetMDIFrame() const {
    QMdiArea* area = mdiArea();
    return area != nullptr ? qobject_cast<MdiFrameWindow*>(area->window()) : nullptr;
}
