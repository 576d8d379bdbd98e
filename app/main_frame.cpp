#include "app/main_frame.h"

#include "app/about_dialog.h"
#include "app/recovery_keeper.h"
#include "document/fractal_document.h"
#include "document/picture_export.h"
#include "editor/advanced_frame.h"
#include "editor/model_form.h"
#include "fractals/kinds.h"
#include "res/control_ids.h"
#include "shell/doc_template.h"
#include "shell/fractal_window.h"
#include "shell/resources.h"
#include "shell/selector_pane.h"
#include "shell/torvelin_doc.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cmath>

namespace {

struct Command {
    int id;
    const char* text;   // as the menus show it
    const char* prompt; // status-bar text, a line break, the tooltip
};

constexpr Command kCommands[] = {
    {ids::kFileNew, "&New\tCtrl+N", "Create a new document\nNew"},
    {ids::kFileOpen, "&Open...\tCtrl+O", "Open an existing document\nOpen"},
    {ids::kFileClose, "&Close", "Close the active document\nClose"},
    {ids::kFileSave, "&Save\tCtrl+S", "Save the active document\nSave"},
    {ids::kFileSaveAs, "Save &As...", "Save the active document with a new name\nSave As"},
    {ids::kFilePrint, "&Print...\tCtrl+P", "Print the active document\nPrint"},
    {ids::kFilePrintPreview, "Print Pre&view", "Display full pages\nPrint Preview"},
    {ids::kFilePrintSetup, "P&rint Setup...",
     "Change the printer and printing options\nPrint Setup"},
    {ids::kAppExit, "E&xit", "Quit the application; prompts to save documents\nExit"},
    {ids::kEditUndo, "&Undo\tCtrl+Z", "Undo the last action\nUndo"},
    {ids::kEditRedo, "&Redo\tCtrl+Shift+Z", "Redo the previously undone action\nRedo"},
    {ids::kEditCut, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard\nCut"},
    {ids::kEditCopy, "&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard\nCopy"},
    {ids::kEditPaste, "&Paste\tCtrl+V", "Insert Clipboard contents\nPaste"},
    {ids::kViewToolbar, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar"},
    {ids::kViewStatusBar, "&Status Bar", "Show or hide the status bar\nToggle StatusBar"},
    {ids::kFileExport, "Expor&t...",
     "Export the picture as a PNG, SVG or PDF file at a size you choose\nExport"},
    {ids::kViewSelectorPane, "S&elector pane",
     "Show or hide the selector pane\nToggle Selector pane"},
    {ids::kViewZoomIn, "Zoom &In\tCtrl++",
     "Show the middle of the fractal window 1.25 times closer\nZoom In"},
    {ids::kViewZoomOut, "Zoom &Out\tCtrl+-",
     "Show the fractal window's figure 1.25 times farther\nZoom Out"},
    {ids::kViewResetView, "&Reset View\tHome",
     "Show the fractal window's own picture again\nReset View"},
    {ids::kViewDepthFollowsZoom, "&Depth follows zoom",
     "Draw deeper as you zoom in, so figures still reach the pixel\nDepth follows zoom"},
    {ids::kWindowNew, "&New Window", "Open another window for the active document\nNew Window"},
    {ids::kWindowCascade, "&Cascade", "Arrange windows so they overlap\nCascade Windows"},
    {ids::kWindowTileHorz, "&Tile", "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ids::kWindowArrange, "&Arrange Icons",
     "Arrange icons at the bottom of the window\nArrange Icons"},
    {ids::kAppAbout, "&About Torvelin...",
     "Display program information, version number and copyright\nAbout"},
    {ids::kNextPane, "Next Pane", "Switch to the next window pane\nNext Pane"},
    {ids::kPrevPane, "Previous Pane", "Switch back to the previous window pane\nPrevious Pane"},
};

struct Accelerator {
    QKeyCombination keys;
    int id;
};

const Accelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_N, ids::kFileNew},
    {Qt::CTRL | Qt::Key_O, ids::kFileOpen},
    {Qt::CTRL | Qt::Key_S, ids::kFileSave},
    {Qt::CTRL | Qt::Key_P, ids::kFilePrint},
    {Qt::CTRL | Qt::Key_F4, ids::kFileClose},
    {Qt::CTRL | Qt::Key_Z, ids::kEditUndo},
    {Qt::CTRL | Qt::Key_X, ids::kEditCut},
    {Qt::CTRL | Qt::Key_C, ids::kEditCopy},
    {Qt::CTRL | Qt::Key_V, ids::kEditPaste},
    {Qt::ALT | Qt::Key_Backspace, ids::kEditUndo},
    {Qt::SHIFT | Qt::Key_Delete, ids::kEditCut},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, ids::kEditRedo},
    {Qt::CTRL | Qt::Key_Y, ids::kEditRedo},
    {Qt::CTRL | Qt::Key_Insert, ids::kEditCopy},
    {Qt::SHIFT | Qt::Key_Insert, ids::kEditPaste},
    {Qt::CTRL | Qt::Key_Plus, ids::kViewZoomIn},
    {Qt::CTRL | Qt::Key_Equal, ids::kViewZoomIn},
    {Qt::CTRL | Qt::Key_Minus, ids::kViewZoomOut},
    {QKeyCombination(Qt::Key_Home), ids::kViewResetView},
    {QKeyCombination(Qt::Key_F6), ids::kNextPane},
    {Qt::SHIFT | Qt::Key_F6, ids::kPrevPane},
};

// Toolbar buttons in order; 0 is a separator. The icon theme's picture, or our own.
struct ToolButton {
    int id;
    const char* themeIcon;
    const char* ownIcon;
};

constexpr ToolButton kToolButtons[] = {
    {ids::kFileNew, "document-new", ":/icons/new.svg"},
    {ids::kFileOpen, "document-open", ":/icons/open.svg"},
    {ids::kFileSave, "document-save", ":/icons/save.svg"},
    {0, nullptr, nullptr},
    {ids::kEditCut, "edit-cut", ":/icons/cut.svg"},
    {ids::kEditCopy, "edit-copy", ":/icons/copy.svg"},
    {ids::kEditPaste, "edit-paste", ":/icons/paste.svg"},
    {0, nullptr, nullptr},
    {ids::kFilePrint, "document-print", ":/icons/print.svg"},
    {0, nullptr, nullptr},
    {ids::kAppAbout, "help-about", ":/icons/about.svg"},
};

constexpr int kSeparator = 0;
// What a saved document's name ends in.
const QString kDocumentEnding = QStringLiteral(".torvelin");
constexpr int kRecentFiles = -1;

// The File menus: menu 128's (no child) and menu 129's (every child window).
constexpr int kNoChildFileMenu[] = {ids::kFileNew, ids::kFileOpen, kSeparator, ids::kFilePrintSetup,
                                    kSeparator,    kRecentFiles,   kSeparator, ids::kAppExit};
constexpr int kChildFileMenu[] = {
    ids::kFileNew,    ids::kFileOpen, ids::kFileClose, ids::kFileSave,         ids::kFileSaveAs,
    ids::kFileExport, kSeparator,     ids::kFilePrint, ids::kFilePrintPreview, ids::kFilePrintSetup,
    kSeparator,       kRecentFiles,   kSeparator,      ids::kAppExit};

QString Prompt(const char* prompt, bool tooltip) {
    const QString text = QString::fromLatin1(prompt);
    const qsizetype breakAt = text.indexOf(QLatin1Char('\n'));
    return tooltip ? text.mid(breakAt + 1) : text.left(breakAt);
}

} // namespace

CMainFrame::CMainFrame() {
    InitTorvelinResources();
    setWindowIcon(ProgramIcon());
    workspace = new QMdiArea(this);
    setCentralWidget(workspace);
    fractalTemplate = std::make_unique<DocTemplate>(*workspace, MakeFractalFrame);
    selectorTemplate = std::make_unique<DocTemplate>(*workspace, MakeSelectorFrame);
    editorTemplate = std::make_unique<DocTemplate>(*workspace, MakeAdvancedFrame);

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    connect(workspace, &QMdiArea::subWindowActivated, this, [this] { UpdateCommands(); });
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
    // Windows destroyed from here on tell this frame nothing.
    disconnect(workspace, nullptr, this, nullptr);
    // The child windows go first: their documents name templates that this frame owns.
    for (QMdiSubWindow* child : workspace->subWindowList()) {
        delete child;
    }
}

void CMainFrame::OpenEditor(const std::string& typeKey) {
    NewEditor(typeKey);
}

AdvancedFrame* CMainFrame::NewEditor(const std::string& typeKey) {
    auto* editor = qobject_cast<AdvancedFrame*>(
        editorTemplate->CreateNewFrame(editorTemplate->CreateNewDocument()));
    if (editor == nullptr) {
        return nullptr;
    }
    editor->SetKind(typeKey);
    editor->resetModel = 1;
    editor->show();
    return editor;
}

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
    Action(ids::kViewSelectorPane)->setChecked(selectorFrame && selectorFrame->isVisible());
}

QString CMainFrame::WindowEntry(const QMdiSubWindow* child) {
    const auto label = [](const std::string& typeKey) {
        const FractalKind* kind = FindKindByKey(typeKey);
        return kind != nullptr ? QString::fromLatin1(kind->treeLabel.data(),
                                                     static_cast<qsizetype>(kind->treeLabel.size()))
                               : QStringLiteral("(no kind)");
    };
    if (const auto* fractal = qobject_cast<const CChildFrame*>(child)) {
        const CTorvelinView* view = fractal->View();
        if (view == nullptr || view->typeKey.empty()) {
            return QStringLiteral("(no kind)");
        }
        return QStringLiteral("%1, dubina: %2").arg(label(view->typeKey)).arg(view->depth);
    }
    if (const auto* editor = qobject_cast<const AdvancedFrame*>(child)) {
        return QStringLiteral("%1, model editor").arg(label(editor->typeKey));
    }
    return child->windowTitle();
}

void CMainFrame::FillWindowMenu(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->property("windowEntry").toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    int number = 1;
    bool separated = false;
    for (QMdiSubWindow* child : workspace->subWindowList()) {
        if (child == selectorFrame) {
            continue;
        }
        if (!separated) {
            menu->addSeparator()->setProperty("windowEntry", true);
            separated = true;
        }
        QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(
            WindowEntry(child).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        entry->setProperty("windowEntry", true);
        entry->setCheckable(true);
        entry->setChecked(child == workspace->activeSubWindow());
        connect(entry, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(child)] {
            if (target) {
                if (target->isMinimized()) {
                    target->showNormal();
                }
                workspace->setActiveSubWindow(target);
            }
        });
    }
}

void CMainFrame::CreateSelectorPane() {
    MdiChildFrame* frame = selectorTemplate->CreateNewFrame(selectorTemplate->CreateNewDocument());
    selectorFrame = qobject_cast<Child1Wnd*>(frame);
    frame->show();
    if (selectorFrame) {
        selectorFrame->Reposition();
    }
}

QAction* CMainFrame::Action(int id) const {
    const auto found = actions.find(id);
    return found != actions.end() ? found->second : nullptr;
}

void CMainFrame::CreateActions() {
    for (const Command& command : kCommands) {
        auto* action = new QAction(QString::fromLatin1(command.text), this);
        action->setStatusTip(Prompt(command.prompt, false));
        action->setToolTip(Prompt(command.prompt, true));
        action->setData(command.id);
        actions[command.id] = action;
        addAction(action); // shortcuts work whichever menu is shown
    }
    for (const Accelerator& accelerator : kAccelerators) {
        QAction* action = Action(accelerator.id);
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(QKeySequence(accelerator.keys));
        action->setShortcuts(keys);
    }
    const auto on = [this](int id, auto handler) {
        connect(Action(id), &QAction::triggered, this, handler);
    };
    on(ids::kFileNew, [this] { OnFileNew(); });
    on(ids::kFileOpen, [this] { OnFileOpen(); });
    on(ids::kFileClose, [this] { OnFileClose(); });
    on(ids::kFileSave, [this] { OnFileSave(); });
    on(ids::kFileSaveAs, [this] { OnFileSaveAs(); });
    on(ids::kFilePrint, [this] { OnFilePrint(); });
    on(ids::kFilePrintPreview, [this] { OnFilePrintPreview(); });
    on(ids::kFilePrintSetup, [this] { OnFilePrintSetup(); });
    on(ids::kAppExit, [this] { close(); });
    on(ids::kWindowNew, [this] { OnWindowNew(); });
    on(ids::kWindowCascade, [this] { OnWindowCascade(); });
    on(ids::kWindowTileHorz, [this] { OnWindowTile(); });
    on(ids::kWindowArrange, [this] { OnWindowArrange(); });
    on(ids::kAppAbout, [this] { OnAppAbout(); });

    for (const int id : {ids::kViewToolbar, ids::kViewStatusBar}) {
        Action(id)->setCheckable(true);
        Action(id)->setChecked(true);
    }
    Action(ids::kViewSelectorPane)->setCheckable(true);
    Action(ids::kViewSelectorPane)->setChecked(true);
    // The item shows and hides the pane as it is now, whatever its check mark last said.
    on(ids::kViewSelectorPane,
       [this] { ShowSelectorPane(!(selectorFrame && selectorFrame->isVisible())); });
    on(ids::kViewToolbar, [this](bool shown) { toolBar->setVisible(shown); });
    on(ids::kViewStatusBar, [this](bool shown) { statusBar()->setVisible(shown); });

    // The view of the active fractal window.
    const auto onView = [this, &on](int id, auto handler) {
        on(id, [this, handler] {
            if (CTorvelinView* view = ActiveFractalView()) {
                handler(*view);
            }
        });
    };
    onView(ids::kViewZoomIn, [](CTorvelinView& view) { view.ZoomAboutCentre(view.kZoomStep); });
    onView(ids::kViewZoomOut,
           [](CTorvelinView& view) { view.ZoomAboutCentre(1.0 / view.kZoomStep); });
    onView(ids::kViewResetView, [](CTorvelinView& view) { view.ResetView(); });
    Action(ids::kViewDepthFollowsZoom)->setCheckable(true);
    on(ids::kViewDepthFollowsZoom, [this](bool follows) {
        if (CTorvelinView* view = ActiveFractalView()) {
            view->SetDepthFollowsZoom(follows);
        }
    });

    on(ids::kEditCopy, [this] { OnEditCopy(); });
    on(ids::kFileExport, [this] { OnFileExport(); });
    on(ids::kEditUndo, [this] { histories.undo(); });
    on(ids::kEditRedo, [this] { histories.redo(); });
    for (const auto changed : {&QUndoGroup::canUndoChanged, &QUndoGroup::canRedoChanged}) {
        connect(&histories, changed, this, [this] { UpdateUndoCommands(); });
    }
    for (const auto changed : {&QUndoGroup::undoTextChanged, &QUndoGroup::redoTextChanged}) {
        connect(&histories, changed, this, [this] { UpdateUndoCommands(); });
    }
    // Nothing handles these: they stay disabled.
    for (const int id : {ids::kEditCut, ids::kEditPaste, ids::kNextPane, ids::kPrevPane}) {
        Action(id)->setEnabled(false);
    }
}

void CMainFrame::FillFileMenu(QMenu* menu, bool childMenu) {
    menu->clear();
    const auto add = [&](const int* items, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const int id = items[i];
            if (id == kSeparator) {
                menu->addSeparator();
            } else if (id == kRecentFiles) {
                if (recentFiles.Files().isEmpty()) {
                    menu->addAction(QStringLiteral("Recent File"))->setEnabled(false);
                }
                int number = 1;
                for (const QString& path : recentFiles.Files()) {
                    QAction* entry =
                        menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(path));
                    entry->setStatusTip(QStringLiteral("Open this document"));
                    connect(entry, &QAction::triggered, this,
                            [this, path] { OpenDocumentFile(path); });
                }
            } else {
                menu->addAction(Action(id));
            }
        }
    };
    if (childMenu) {
        add(kChildFileMenu, std::size(kChildFileMenu));
    } else {
        add(kNoChildFileMenu, std::size(kNoChildFileMenu));
    }
}

void CMainFrame::CreateMenus() {
    const auto menuOf = [this](const char* title, std::initializer_list<int> items) {
        auto* menu = new QMenu(QString::fromLatin1(title), this);
        for (const int id : items) {
            if (id == kSeparator) {
                menu->addSeparator();
            } else {
                menu->addAction(Action(id));
            }
        }
        return menu;
    };
    for (const bool childMenu : {false, true}) {
        auto* file = new QMenu(QStringLiteral("&File"), this);
        FillFileMenu(file, childMenu);
        connect(file, &QMenu::aboutToShow, this, [this, file, childMenu] {
            FillFileMenu(file, childMenu);
            UpdateCommands();
        });
        std::vector<QMenu*>& menus = childMenu ? childMenus : noChildMenus;
        menus.push_back(file);
        if (childMenu) {
            menus.push_back(menuOf("&Edit", {ids::kEditUndo, ids::kEditRedo, kSeparator,
                                             ids::kEditCut, ids::kEditCopy, ids::kEditPaste}));
        }
        QMenu* view =
            childMenu
                ? menuOf("&View", {ids::kViewToolbar, ids::kViewStatusBar, ids::kViewSelectorPane,
                                   kSeparator, ids::kViewZoomIn, ids::kViewZoomOut,
                                   ids::kViewResetView, ids::kViewDepthFollowsZoom})
                : menuOf("&View", {ids::kViewToolbar, ids::kViewStatusBar, ids::kViewSelectorPane});
        connect(view, &QMenu::aboutToShow, this, [this] {
            Action(ids::kViewSelectorPane)->setChecked(selectorFrame && selectorFrame->isVisible());
            UpdateCommands();
        });
        menus.push_back(view);
        if (childMenu) {
            QMenu* window = menuOf("&Window", {ids::kWindowNew, ids::kWindowCascade,
                                               ids::kWindowTileHorz, ids::kWindowArrange});
            connect(window, &QMenu::aboutToShow, this, [this, window] { FillWindowMenu(window); });
            menus.push_back(window);
        }
        menus.push_back(menuOf("&Help", {ids::kAppAbout}));
    }
}

void CMainFrame::CreateToolBar() {
    toolBar = addToolBar(QStringLiteral("Standard"));
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setIconSize(QSize(16, 15));
    for (const ToolButton& button : kToolButtons) {
        if (button.id == kSeparator) {
            toolBar->addSeparator();
            continue;
        }
        QAction* action = Action(button.id);
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(button.themeIcon),
                                         QIcon(QString::fromLatin1(button.ownIcon))));
        toolBar->addAction(action);
    }
}

void CMainFrame::CreateStatusBar() {
    messagePane = new QLabel(QStringLiteral("Ready"));
    statusBar()->addWidget(messagePane, 1);
    viewPane = new QLabel;
    viewPane->setObjectName(QStringLiteral("viewPane"));
    statusBar()->addPermanentWidget(viewPane);
    // The lock indicators; Qt tells nothing of the lock keys' state, so they stand dimmed.
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(QString::fromLatin1(indicator));
        pane->setObjectName(QString::fromLatin1(indicator));
        pane->setEnabled(false);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addPermanentWidget(pane);
    }
}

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
    Action(ids::kEditCopy)->setEnabled(printable);
    Action(ids::kFileExport)->setEnabled(printable);
    for (const int id :
         {ids::kViewZoomIn, ids::kViewZoomOut, ids::kViewResetView, ids::kViewDepthFollowsZoom}) {
        Action(id)->setEnabled(printable);
    }
    Action(ids::kViewDepthFollowsZoom)
        ->setChecked(activeView != nullptr && activeView->DepthFollowsZoom());
    if (activeView != activeViewShown) {
        activeViewShown = activeView;
        ShowViewStatus(activeView != nullptr ? activeView->ViewStatus(std::nullopt) : QString());
    }
    // The active editor's history is the one Undo and Redo work on.
    auto* editor = qobject_cast<AdvancedFrame*>(ActiveChild());
    if (editor != nullptr) {
        histories.addStack(&editor->History());
    }
    histories.setActiveStack(editor != nullptr ? &editor->History() : nullptr);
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
}

void CMainFrame::UpdateUndoCommands() {
    const auto show = [this](int id, const QString& verb, const QString& what, const char* keys,
                             bool can) {
        QAction* action = Action(id);
        const QString text = what.isEmpty() ? verb : verb + QLatin1Char(' ') + what;
        action->setText(text + QLatin1Char('\t') + QLatin1String(keys));
        action->setEnabled(can);
    };
    show(ids::kEditUndo, QStringLiteral("&Undo"), histories.undoText(), "Ctrl+Z",
         histories.canUndo());
    show(ids::kEditRedo, QStringLiteral("&Redo"), histories.redoText(), "Ctrl+Shift+Z",
         histories.canRedo());
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    MdiFrameWindow::resizeEvent(event);
    if (selectorFrame) {
        selectorFrame->Reposition();
    }
    // After the workspace has laid out its maximised and minimised windows its own way.
    QTimer::singleShot(0, this, [this] {
        for (QMdiSubWindow* child : workspace->subWindowList()) {
            if (auto* frame = qobject_cast<MdiChildFrame*>(child); frame != selectorFrame) {
                frame->FollowChildArea();
            }
        }
    });
}

void CMainFrame::showEvent(QShowEvent* event) {
    MdiFrameWindow::showEvent(event);
    setWindowTitle(QString::fromLatin1(kTitle));
}

void CMainFrame::hideEvent(QHideEvent* event) {
    MdiFrameWindow::hideEvent(event);
    setWindowTitle(QString::fromLatin1(kTitle));
}

// ---- Commands ---------------------------------------------------------------------------------

MdiChildFrame* CMainFrame::OnFileNew() {
    MdiChildFrame* frame = fractalTemplate->CreateNewFrame(fractalTemplate->CreateNewDocument());
    frame->show();
    workspace->setActiveSubWindow(frame);
    return frame;
}

void CMainFrame::OnFileOpen() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open"), QString(),
        QStringLiteral("Torvelin documents and pictures (*%1 *.png *.svg);;All Files (*)")
            .arg(kDocumentEnding));
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

MdiChildFrame* CMainFrame::OpenDocument(const std::optional<FractalDocument>& document) {
    // An empty file, as earlier versions wrote, or a window without a kind: a blank window.
    if (!document ||
        (document->holder == FractalDocument::Holder::Window && document->typeKey.empty())) {
        return OnFileNew();
    }
    if (document->holder == FractalDocument::Holder::Editor) {
        AdvancedFrame* editor = NewEditor(document->typeKey);
        if (editor != nullptr) {
            editor->LoadDocument(*document);
        }
        return editor;
    }
    FractalWindowRequest request;
    request.line = document->line;
    request.depth = document->depth;
    request.model = document->model;
    request.view = document->view;
    request.depthFollowsZoom = document->depthFollowsZoom;
    request.kindSource = [key = document->typeKey] { return key; };
    return OpenFractalWindow(this, std::move(request));
}

MdiChildFrame* CMainFrame::OpenDocumentFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        QMessageBox::warning(this, QStringLiteral("Torveli"),
                             QStringLiteral("Cannot open %1.").arg(path));
        recentFiles.Remove(path);
        return nullptr;
    }
    // A picture this program exported carries its document.
    QString error;
    const QByteArray bytes =
        ReadDocumentOrPicture(file.absoluteFilePath(), &error).value_or(QByteArray());
    std::optional<FractalDocument> document;
    if (error.isEmpty() && !bytes.isEmpty()) {
        DocumentRead read = ReadDocument(bytes);
        document = std::move(read.document);
        error = read.error;
    }
    if (!error.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Torveli"),
                             QStringLiteral("Cannot open %1: %2.").arg(path, error));
        recentFiles.Remove(path);
        return nullptr;
    }
    MdiChildFrame* frame = OpenDocument(document);
    if (frame != nullptr) {
        frame->GetDocument()->SetPathName(file.absoluteFilePath());
        // What the file holds, as this window would write it.
        const std::optional<FractalDocument> content = frame->DocumentContent();
        frame->SetSavedContent(content ? WriteDocument(*content) : QByteArray());
        recentFiles.Add(file.absoluteFilePath());
    }
    return frame;
}

MdiChildFrame* CMainFrame::ActiveDocumentChild() const {
    // Told by its type: a pane that is being destroyed can still be the active window.
    MdiChildFrame* active = ActiveChild();
    return qobject_cast<Child1Wnd*>(active) == nullptr ? active : nullptr;
}

void CMainFrame::OnFileClose() {
    // The pane is no document's window: it is closed only through View > Selector pane.
    MdiChildFrame* active = ActiveDocumentChild();
    if (active == nullptr) {
        return;
    }
    const CTorvelinDoc* document = active->GetDocument();
    for (QMdiSubWindow* child : workspace->subWindowList()) {
        auto* frame = qobject_cast<MdiChildFrame*>(child);
        if (frame != nullptr && frame->GetDocument() == document) {
            frame->close();
        }
    }
    // Closing windows in a row goes on with the next window, never with the pane.
    if (workspace->activeSubWindow() == selectorFrame) {
        QMdiSubWindow* topmost = nullptr;
        for (QMdiSubWindow* child : workspace->subWindowList(QMdiArea::StackingOrder)) {
            if (child != selectorFrame && child->isVisible()) {
                topmost = child; // the list runs from the bottom up
            }
        }
        if (topmost != nullptr) {
            workspace->setActiveSubWindow(topmost);
        }
    }
}

bool CMainFrame::OnFileSave() {
    MdiChildFrame* active = ActiveChild();
    if (active == nullptr) {
        return false;
    }
    const QString path = active->GetDocument()->GetPathName();
    return path.isEmpty() ? OnFileSaveAs() : SaveActiveDocumentAs(path);
}

bool CMainFrame::OnFileSaveAs() {
    if (ActiveChild() == nullptr) {
        return false;
    }
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save As"), QStringLiteral("Torvel") + kDocumentEnding,
        QStringLiteral("Torvelin documents (*%1)").arg(kDocumentEnding));
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += kDocumentEnding;
    }
    return !path.isEmpty() && SaveActiveDocumentAs(path);
}

bool CMainFrame::SaveActiveDocumentAs(const QString& path) {
    MdiChildFrame* active = ActiveChild();
    if (active == nullptr) {
        return false;
    }
    QString error;
    const std::optional<FractalDocument> content = active->DocumentContent();
    const QByteArray bytes = content ? WriteDocument(*content) : QByteArray();
    if (!active->GetDocument()->OnSaveDocument(path, bytes, &error)) {
        QMessageBox::warning(this, QStringLiteral("Torveli"),
                             QStringLiteral("Cannot save %1: %2").arg(path, error));
        return false;
    }
    recentFiles.Add(path);
    active->SetModified(false);
    active->SetSavedContent(bytes);
    recovery->Sync();
    return true;
}

bool CMainFrame::SaveChild(MdiChildFrame& child) {
    workspace->setActiveSubWindow(&child);
    return OnFileSave();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    QList<MdiChildFrame*> edited;
    for (QMdiSubWindow* child : workspace->subWindowList()) {
        if (auto* frame = qobject_cast<MdiChildFrame*>(child); frame && frame->IsModified()) {
            edited.append(frame);
        }
    }
    if (!edited.isEmpty()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Torveli"),
            edited.size() == 1
                ? QStringLiteral("A model editor has edits that are not saved. Save them?")
                : QStringLiteral("%1 model editors have edits that are not saved. Save them?")
                      .arg(edited.size()),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        FocusMainWindowLater(this);
        if (answer != QMessageBox::Save && answer != QMessageBox::Discard) {
            event->ignore();
            return;
        }
        for (MdiChildFrame* frame : edited) {
            if (answer == QMessageBox::Save && !SaveChild(*frame)) {
                event->ignore();
                return;
            }
            frame->SetModified(false);
        }
    }
    MdiFrameWindow::closeEvent(event);
    if (event->isAccepted()) {
        recovery->Close();
    }
}

void CMainFrame::OnFilePrint() {
    if (MdiChildFrame* child = ActiveDocumentChild()) {
        child->Print();
    }
}

void CMainFrame::OnFilePrintPreview() {
    if (MdiChildFrame* child = ActiveDocumentChild()) {
        child->PrintPreview();
    }
}

void CMainFrame::OnFileExport() {
    const CChildFrame* frame = ActiveFractalFrame();
    CTorvelinView* view = frame != nullptr ? frame->View() : nullptr;
    if (view == nullptr) {
        return;
    }
    // The size, the window's by default.
    QDialog ask(this);
    ask.setWindowTitle(QStringLiteral("Export"));
    auto* form = new QFormLayout(&ask);
    auto* width = new QSpinBox;
    auto* height = new QSpinBox;
    for (QSpinBox* side : {width, height}) {
        side->setRange(1, kMostExportSide);
        side->setSuffix(QStringLiteral(" px"));
    }
    width->setValue(view->width());
    height->setValue(view->height());
    form->addRow(QStringLiteral("&Width:"), width);
    form->addRow(QStringLiteral("&Height:"), height);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    form->addRow(buttons);
    if (ask.exec() != QDialog::Accepted) {
        return;
    }
    const QString png = QStringLiteral("PNG image (*.png)");
    const QString svg = QStringLiteral("SVG drawing (*.svg)");
    const QString pdf = QStringLiteral("PDF document (*.pdf)");
    QString filter = png;
    QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Export"), QStringLiteral("fractal.png"),
                                     QStringList{png, svg, pdf}.join(";;"), &filter);
    // A name without a known ending takes the chosen type's.
    if (!path.isEmpty() && !PictureFormatOf(path)) {
        path += filter == svg   ? QStringLiteral(".svg")
                : filter == pdf ? QStringLiteral(".pdf")
                                : QStringLiteral(".png");
    }
    if (!path.isEmpty()) {
        ExportActive(QSize(width->value(), height->value()), path);
    }
}

ExportResult CMainFrame::ExportActive(QSize size, const QString& path) {
    MdiChildFrame* child = ActiveDocumentChild();
    return child != nullptr ? child->Export(size, path) : ExportResult{};
}

void CMainFrame::OnEditCopy() {
    if (MdiChildFrame* child = ActiveDocumentChild()) {
        child->CopyToClipboard();
    }
}

void CMainFrame::OnFilePrintSetup() {
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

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
        area.setLeft(selectorFrame->geometry().right() + 1 + 5);
    }
    return area;
}

void CMainFrame::OnWindowCascade() {
    constexpr int kStep = 24;
    const QList<QMdiSubWindow*> windows = ArrangedWindows();
    const QRect area = ArrangeArea();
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
    if (windows.isEmpty()) {
        return;
    }
    const QRect area = ArrangeArea();
    const int count = static_cast<int>(windows.size());
    const int columns = static_cast<int>(std::ceil(std::sqrt(count)));
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const int column = i % columns;
        const int row = i / columns;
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
