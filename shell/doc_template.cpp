/*
 * Making a document and making a frame are separate steps, so a document can be given to more than
 * one frame; the caller passes it from one to the other.
 */
#include "shell/doc_template.h"

#include "shell/mdi_child.h"
#include "shell/torvelin_doc.h"

#include <QMdiArea>

DocTemplate::DocTemplate(QMdiArea& workspace, FrameFactory makeFrame)
    : workspace(workspace), makeFrame(std::move(makeFrame)) {}

std::shared_ptr<CTorvelinDoc> DocTemplate::CreateNewDocument() {
    auto document = std::make_shared<CTorvelinDoc>(*this);
    document->OnNewDocument();
    return document;
}

MdiChildFrame* DocTemplate::CreateNewFrame(const std::shared_ptr<CTorvelinDoc>& document) {
    MdiChildFrame* frame = makeFrame();
    frame->SetDocument(document);
    // The workspace becomes the frame's parent here and deletes it with itself, so callers must
    // not own the returned pointer.
    workspace.addSubWindow(frame, frame->windowFlags());
    return frame;
}
