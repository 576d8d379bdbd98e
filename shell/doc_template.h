// A document template: makes a document and the frames that show it, and adds the frames to
// the main window's workspace.
#pragma once

#include <functional>
#include <memory>

class CTorvelinDoc;
class MdiChildFrame;
class QMdiArea;

class DocTemplate {
public:
    // Makes a frame with its view inside, not yet shown.
    using FrameFactory = std::function<MdiChildFrame*()>;

    DocTemplate(QMdiArea& workspace, FrameFactory makeFrame);

    std::shared_ptr<CTorvelinDoc> CreateNewDocument();
    // A new frame for the document, added to the workspace and not yet shown.
    MdiChildFrame* CreateNewFrame(const std::shared_ptr<CTorvelinDoc>& document);

private:
    QMdiArea& workspace;
    FrameFactory makeFrame;
};
