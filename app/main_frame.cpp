#include "app/main_frame.h"

#include "app/measure_dock.h"
#include "app/recovery_keeper.h"
#include "document/fractal_document.h"
#include "editor/advanced_frame.h"
#include "editor/model_form.h"
#include "res/control_ids.h"
#include "shell/doc_template.h"
#include "shell/fractal_window.h"
#include "shell/resources.h"
#include "shell/selector_pane.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

CMainFrame::CMainFrame() {
    InitTorvelinResources();
    setWindowIcon(ProgramIcon());
    workspace = new QMdiArea(this);
    setCentralWidget(workspace);
    // A fractal window tells the status bar what it has to say.
    fractalTemplate = std::make_unique<DocTemplate>(*workspace, [this]() -> MdiChildFrame* {
        CChildFrame* frame = MakeFractalFrame();
        connect(frame, &MdiChildFrame::StatusMessage, this, [this](const QString& text) {
            if (text.isEmpty()) {
                statusBar()->clearMessage();
            } else {
                statusBar()->showMessage(text);
            }
        });
        connect(frame, &MdiChildFrame::ViewStatusChanged, this, &CMainFrame::ShowViewStatus);
        return frame;
    });
    selectorTemplate = std::make_unique<DocTemplate>(*workspace, MakeSelectorFrame);
    editorTemplate = std::make_unique<DocTemplate>(*workspace, MakeAdvancedFrame);

    // The measurement lab, hidden until View > "Mjerenje" shows it; it follows the active window.
    measureDock = new MeasureDock(this);
    // The dock narrows the workspace: the windows it would cover move back into reach.
    connect(measureDock, &QDockWidget::visibilityChanged, this,
            [this] { FollowWorkspaceLater(true); });
    addDockWidget(Qt::RightDockWidgetArea, measureDock);
    measureDock->hide();

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    connect(workspace, &QMdiArea::subWindowActivated, this, [this] {
        UpdateCommands();
        MeasureActive();
    });
    UpdateCommands();
    recovery = new RecoveryKeeper(*this, *workspace, [this](const FractalDocument& document) {
        return OpenDocument(document);
    });
    recovery->Start();
    // The first size, kept within the screen the frame opens on (a large font scales it up).
    QSize size(1000, 720);
    if (const QScreen* shown = screen()) {
        size = size.boundedTo(shown->availableGeometry().size() * 0.9);
    }
    resize(size);
}

CMainFrame::~CMainFrame() {
    // A clean exit leaves no recovery files.
    recovery->Close();
    // Windows destroyed from here on tell this frame nothing, nor does the lab's dock as it hides.
    disconnect(workspace, nullptr, this, nullptr);
    disconnect(measureDock, nullptr, this, nullptr);
    // The child windows go first: their documents name templates that this frame owns.
    for (QMdiSubWindow* child : workspace->subWindowList()) {
        delete child;
    }
}

void CMainFrame::OpenEditor(const std::string& typeKey) {
    NewEditor(typeKey);
}

void CMainFrame::OpenFigure(const FractalDocument& document) {
    OpenDocument(document);
}

AdvancedFrame* CMainFrame::NewEditor(const std::string& typeKey) {
    auto* editor = qobject_cast<AdvancedFrame*>(
        editorTemplate->CreateNewFrame(editorTemplate->CreateNewDocument()));
    if (editor == nullptr) {
        return nullptr;
    }
    // The kind is set before show, so the editor does not appear without one.
    editor->SetKind(typeKey);
    editor->resetModel = 1;
    editor->show();
    return editor;
}

// Made on first use and then kept, so later callers get the same printer with its settings.
QPrinter& CMainFrame::Printer() {
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *printer;
}

void CMainFrame::ShowSelectorPane(bool shown) {
    if (shown && !selectorFrame) {
        CreateSelectorPane();
    } else if (shown) {
        selectorFrame->show();
        selectorFrame->Reposition();
    } else if (selectorFrame) {
        selectorFrame->close();
    }
    // Read back from the pane rather than taken from the argument: a frame of another type leaves
    // selectorFrame empty, and a close can be refused.
    Action(ids::kViewSelectorPane)->setChecked(selectorFrame && selectorFrame->isVisible());
}

void CMainFrame::CreateSelectorPane() {
    MdiChildFrame* frame = selectorTemplate->CreateNewFrame(selectorTemplate->CreateNewDocument());
    selectorFrame = qobject_cast<Child1Wnd*>(frame);
    frame->show();
    if (selectorFrame) {
        selectorFrame->Reposition();
    }
}

// currentSubWindow still names a child while another application is in front, where
// activeSubWindow would give null, so commands keep their target.
MdiChildFrame* CMainFrame::ActiveChild() const {
    return qobject_cast<MdiChildFrame*>(workspace->currentSubWindow());
}

CChildFrame* CMainFrame::ActiveFractalFrame() const {
    return qobject_cast<CChildFrame*>(ActiveChild());
}

CTorvelinView* CMainFrame::ActiveFractalView() const {
    const CChildFrame* frame = ActiveFractalFrame();
    return frame != nullptr ? frame->View() : nullptr;
}

void CMainFrame::UpdateCommands() {
    const bool hasChild = ActiveChild() != nullptr;
    const int menu = hasChild ? ids::kChildResources : ids::kMainFrameResources;
    if (menu != currentMenu) {
        currentMenu = menu;
        menuBar()->clear();
        for (QMenu* each : hasChild ? childMenus : noChildMenus) {
            menuBar()->addMenu(each);
        }
    }
    for (const int id : {ids::kFileSave, ids::kFileSaveAs, ids::kWindowNew}) {
        Action(id)->setEnabled(hasChild);
    }
    Action(ids::kFileClose)->setEnabled(ActiveDocumentChild() != nullptr);
    const CTorvelinView* activeView = ActiveFractalView();
    const MdiChildFrame* documentChild = ActiveDocumentChild();
    const bool printable = documentChild != nullptr && documentChild->CanPrint();
    Action(ids::kFilePrint)->setEnabled(printable);
    Action(ids::kFilePrintPreview)->setEnabled(printable);
    Action(ids::kEditCopy)->setEnabled(documentChild != nullptr && documentChild->CanCopy());
    // Only an editor has something to cut: its model.
    Action(ids::kEditCut)->setEnabled(qobject_cast<AdvancedFrame*>(ActiveChild()) != nullptr);
    Action(ids::kFileExport)->setEnabled(printable);
    Action(ids::kFileExportAnimation)->setEnabled(ActiveFractalFrame() != nullptr);
    for (const int id : {ids::kViewZoomIn, ids::kViewZoomOut, ids::kViewResetView, ids::kViewFit,
                         ids::kViewDepthFollowsZoom}) {
        Action(id)->setEnabled(printable);
    }
    Action(ids::kViewDepthFollowsZoom)
        ->setChecked(activeView != nullptr && activeView->DepthFollowsZoom());
    if (activeView != activeViewShown) {
        activeViewShown = activeView;
        ShowViewStatus(activeView != nullptr ? activeView->ViewStatus(std::nullopt) : QString());
    }
    // The active editor's or fractal window's history is the one Undo and Redo work on.
    QUndoStack* active = nullptr;
    if (auto* editor = qobject_cast<AdvancedFrame*>(ActiveChild())) {
        active = &editor->History();
    } else if (auto* fractal = qobject_cast<CChildFrame*>(ActiveChild())) {
        active = &fractal->History();
    }
    if (active != nullptr) {
        histories.addStack(active);
    }
    histories.setActiveStack(active);
    UpdateUndoCommands();
}

void CMainFrame::ShowViewStatus(const QString& text) {
    if (viewPane != nullptr) {
        viewPane->setText(text);
        viewPane->setVisible(!text.isEmpty());
    }
}

void CMainFrame::ChildEdited() {
    recovery->Edited();
    MeasureActive();
}

void CMainFrame::MeasureActive() {
    // The pane shows no figure: the lab keeps what it measured last. A window without a kind
    // leaves nothing to keep, and the lab says how to get one.
    MdiChildFrame* active = ActiveChild();
    if (active == nullptr || MeasureRequestOf(active) || qobject_cast<CChildFrame*>(active)) {
        measureDock->Follow(active);
    }
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    MdiFrameWindow::resizeEvent(event);
    if (selectorFrame) {
        selectorFrame->Reposition();
    }
    FollowWorkspaceLater(false);
}

void CMainFrame::FollowWorkspaceLater(bool keepWithin) {
    // After the workspace has laid out its maximised and minimised windows its own way.
    QTimer::singleShot(0, this, [this, keepWithin] {
        for (QMdiSubWindow* child : workspace->subWindowList()) {
            if (auto* frame = qobject_cast<MdiChildFrame*>(child);
                frame && frame != selectorFrame) {
                frame->FollowChildArea();
                if (keepWithin) {
                    frame->KeepWithinChildArea();
                }
            }
        }
    });
}

// The title is set after the base class has handled the event, so the fixed title has the last
// word here and in hideEvent.
void CMainFrame::showEvent(QShowEvent* event) {
    MdiFrameWindow::showEvent(event);
    setWindowTitle(QString::fromLatin1(kTitle));
}

void CMainFrame::hideEvent(QHideEvent* event) {
    MdiFrameWindow::hideEvent(event);
    setWindowTitle(QString::fromLatin1(kTitle));
}

MdiChildFrame* CMainFrame::ActiveDocumentChild() const {
    // Told by its type: a pane that is being destroyed can still be the active window.
    MdiChildFrame* active = ActiveChild();
    return qobject_cast<Child1Wnd*>(active) == nullptr ? active : nullptr;
}
