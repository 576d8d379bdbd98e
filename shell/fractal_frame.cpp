// A fractal window's frame: the scene it keeps, its place and title, and its opening.
#include "shell/fractal_window.h"

#include "shell/doc_template.h"
#include "shell/mdi_frame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QUndoCommand>

namespace {

// Where a fractal window sits in the workspace, from the main window's outer size.
constexpr int kWidthLess = 190;
constexpr int kHeightLess = 95;

} // namespace

CChildFrame::CChildFrame(QWidget* parent) : MdiChildFrame(parent) {
    setGeometry(kChildLeft, 0, 100, 100);
    setWindowTitle(QString::fromLatin1(kTitle));
}

void CChildFrame::Open(FractalWindowRequest request) {
    // A window opened again without a kind keeps the one it has.
    std::string kind = std::move(scene.typeKey);
    scene = std::move(request.scene);
    if (scene.typeKey.empty()) {
        scene.typeKey = std::move(kind);
    }
    if (!scene.view.IsValid()) {
        scene.view = FractalView{};
    }
    opener = request.opener;
    kindSource = std::move(request.kindSource);
    opened = true;
    recorded = scene;
    history.clear();
}

// One step of a fractal window's history: the scene before and after it. Steps that change the
// view alone merge, so that a wheel turned or a drag is taken back at once.
class SceneStep : public QUndoCommand {
public:
    SceneStep(CChildFrame& frame, FractalScene before, FractalScene after)
        : frame(frame), before(std::move(before)), after(std::move(after)) {
        Name();
    }
    int id() const override { return ViewOnly() ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* step = static_cast<const SceneStep*>(other);
        if (!ViewOnly() || !step->ViewOnly()) {
            return false;
        }
        after = step->after;
        return true;
    }
    void undo() override { frame.RestoreScene(before); }
    void redo() override {
        // Pushed once it has been done.
        if (done) {
            frame.RestoreScene(after);
        }
        done = true;
    }

private:
    bool ViewOnly() const {
        FractalScene moved = before;
        moved.view = after.view;
        return moved == after;
    }
    void Name() {
        if (before.depth != after.depth) {
            setText(QStringLiteral("Depth %1").arg(after.depth));
        } else if (!(before.line == after.line)) {
            setText(QStringLiteral("Line"));
        } else if (before.colours != after.colours) {
            setText(QStringLiteral("Colours"));
        } else if (before.depthFollowsZoom != after.depthFollowsZoom) {
            setText(QStringLiteral("Depth follows zoom"));
        } else {
            setText(QStringLiteral("View"));
        }
    }

    CChildFrame& frame;
    FractalScene before;
    FractalScene after;
    bool done = false;
};

void CChildFrame::SceneChanged() {
    if (!(scene == recorded)) {
        history.push(new SceneStep(*this, recorded, scene));
        recorded = scene;
    }
    NoteEdited();
}

void CChildFrame::RestoreScene(const FractalScene& restored) {
    scene = restored;
    recorded = restored;
    if (CTorvelinView* window = View()) {
        window->DrawViewLater();
        window->ShowStatus(std::nullopt);
    }
    NoteEdited();
}

void CChildFrame::SetScene(const FractalScene& changed) {
    recorded = changed;
    history.clear();
    scene = changed;
    update();
    if (CTorvelinView* window = View()) {
        window->update();
    }
}

FractalScene CChildFrame::Scene() const {
    FractalScene current = scene;
    if (current.typeKey.empty() && kindSource && !customModelLoaded) {
        current.typeKey = kindSource();
    }
    return current;
}

std::optional<FractalDocument> CChildFrame::DocumentContent() const {
    FractalDocument document;
    document.scene = Scene();
    // A window that draws nothing keeps nothing of what it was opened with.
    if (!opened) {
        document.scene.typeKey.clear();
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

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (!MayClose(QStringLiteral("%1 shows another view than its file holds. Save it?")
                      .arg(UnsavedName()))) {
        event->ignore();
        return;
    }
    MdiChildFrame::closeEvent(event);
}

CChildFrame* MakeFractalFrame() {
    auto* frame = new CChildFrame;
    auto* view = new CTorvelinView;
    frame->setWidget(view);
    QObject::connect(view, &CTorvelinView::StatusMessage, frame, &MdiChildFrame::StatusMessage);
    QObject::connect(view, &CTorvelinView::ViewStatusChanged, frame,
                     &MdiChildFrame::ViewStatusChanged);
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
        emit frame->StatusMessage(clampedNote);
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
