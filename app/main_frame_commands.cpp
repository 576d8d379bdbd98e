// The main window's commands: their table, the menus, the toolbar and the status bar.
#include "app/main_frame.h"

#include "app/measure_dock.h"

#include "document/gallery.h"
#include "editor/advanced_frame.h"
#include "editor/model_form.h"
#include "fractals/kinds.h"
#include "res/control_ids.h"
#include "shell/fractal_window.h"
#include "shell/selector_pane.h"
#include "shell/torvelin_doc.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

namespace {

// One row of the command table. CreateActions turns it into a QAction stored under its id, and the
// menus, the toolbar and the handlers then reach that action through Action(id).
struct Command {
    int id;
    // "&" marks the mnemonic, and the part after a tab is only the shortcut text the menu
    // displays. The keys that work come from kAccelerators, so change both together. It is read as
    // UTF-8, which the ellipsis in Export Animation needs.
    const char* text;   // as the menus show it
    // Prompt splits this at the line break and reads it as Latin-1, so a character outside ASCII
    // written in UTF-8 would come out garbled here, unlike in text.
    const char* prompt; // status-bar text, a line break, the tooltip
};

// An id used by the shortcuts, the toolbar, the menus or a handler must have a row here, because
// Action returns null for an unknown id and its callers use the result unchecked. Ids must also be
// unique: a second row with the same id would replace the first one's action in the map. Row order
// has no effect on the menus, which list their own ids.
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
    {ids::kFileExportAnimation, "Export &Animation\u2026",
     "Export the figure growing, a flight into it or its model turning into another's, as a "
     "GIF, WebM, MP4 or APNG film\nExport Animation"},
    {ids::kViewSelectorPane, "S&elector pane",
     "Show or hide the selector pane\nToggle Selector pane"},
    {ids::kViewZoomIn, "Zoom &In\tCtrl++",
     "Show the middle of the fractal window 1.25 times closer\nZoom In"},
    {ids::kViewZoomOut, "Zoom &Out\tCtrl+-",
     "Show the fractal window's figure 1.25 times farther\nZoom Out"},
    {ids::kViewResetView, "&Reset View\tHome",
     "Show the fractal window's own picture again\nReset View"},
    {ids::kViewFit, "&Fit Figure\tCtrl+0",
     "Zoom the fractal window so that its whole figure shows, with a margin\nFit Figure"},
    {ids::kViewMeasure, "&Mjerenje",
     "Show or hide the measurement lab: counts, lengths, areas and dimensions\nMjerenje"},
    {ids::kViewDepthFollowsZoom, "&Depth follows zoom",
     "Draw deeper as you zoom in, so figures still reach the pixel\nDepth follows zoom"},
    {ids::kWindowNew, "&New Window", "Open another window for the active document\nNew Window"},
    {ids::kWindowCascade, "&Cascade", "Arrange windows so they overlap\nCascade Windows"},
    {ids::kWindowTileHorz, "&Tile", "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ids::kWindowArrange, "&Arrange Icons",
     "Arrange icons at the bottom of the window\nArrange Icons"},
    {ids::kHelpContents, "Torvelin &Help\tF1",
     "Show how to begin, every key and mouse action, and where files are kept\nTorvelin Help"},
    {ids::kAppAbout, "&About Torvelin...",
     "Display program information, version number and copyright\nAbout"},
    {ids::kNextPane, "Next Pane", "Switch to the next window pane\nNext Pane"},
    {ids::kPrevPane, "Previous Pane", "Switch back to the previous window pane\nPrevious Pane"},
};

// A key and the command it triggers. Several rows may name the same id, and CreateActions then
// gathers their keys on one action.
struct Accelerator {
    QKeyCombination keys;
    int id;
};

// For a command with several keys the first row becomes its primary shortcut: undo gets Ctrl+Z,
// then Alt+Backspace. A key must not appear under two ids, since Qt treats such a shortcut as
// ambiguous and triggers neither action. Ctrl+= stands beside Ctrl++ because on many keyboards
// plus is the shifted equals key.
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
    {Qt::CTRL | Qt::Key_0, ids::kViewFit},
    {QKeyCombination(Qt::Key_F6), ids::kNextPane},
    {Qt::SHIFT | Qt::Key_F6, ids::kPrevPane},
    {QKeyCombination(Qt::Key_F1), ids::kHelpContents},
};

// Toolbar buttons in order; 0 is a separator. The icon theme's picture, or our own.
struct ToolButton {
    int id;
    const char* themeIcon;
    const char* ownIcon;
};

// Separator rows can leave both icon names null because CreateToolBar skips to the next row before
// it reads them.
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

// This and kRecentFiles share the id lists with real commands, so no command may have the id 0 or
// -1.
constexpr int kSeparator = 0;
// Stands for a whole run of entries: FillFileMenu puts one entry per recent file in its place, or
// a single disabled one when there are none. Only FillFileMenu understands it; menuOf in
// CreateMenus would look it up as a command.
constexpr int kRecentFiles = -1;

// The File menus: menu 128's (no child) and menu 129's (every child window).
constexpr int kNoChildFileMenu[] = {ids::kFileNew, ids::kFileOpen, kSeparator, ids::kFilePrintSetup,
                                    kSeparator,    kRecentFiles,   kSeparator, ids::kAppExit};
constexpr int kChildFileMenu[] = {ids::kFileNew,
                                  ids::kFileOpen,
                                  ids::kFileClose,
                                  ids::kFileSave,
                                  ids::kFileSaveAs,
                                  ids::kFileExport,
                                  ids::kFileExportAnimation,
                                  kSeparator,
                                  ids::kFilePrint,
                                  ids::kFilePrintPreview,
                                  ids::kFilePrintSetup,
                                  kSeparator,
                                  kRecentFiles,
                                  kSeparator,
                                  ids::kAppExit};

// Gives one half of a prompt. For "Create a new document\nNew" the break is at 21, so the status
// text is the first 21 characters and the tooltip starts at 22, "New". Without a break the index
// is -1 and both halves are the whole text.
QString Prompt(const char* prompt, bool tooltip) {
    const QString text = QString::fromLatin1(prompt);
    const qsizetype breakAt = text.indexOf(QLatin1Char('\n'));
    return tooltip ? text.mid(breakAt + 1) : text.left(breakAt);
}

} // namespace

// Builds the text for one window in the Window menu: a fractal window gives its figure and depth,
// an editor its kind, and another subwindow its title. The child must not be null. The text is
// returned with any "&" as it is; FillWindowMenu escapes it.
QString CMainFrame::WindowEntry(const QMdiSubWindow* child) {
    const auto label = [](const std::string& typeKey) {
        const FractalKind* kind = FindKindByKey(typeKey);
        // The label is passed with its length, so it need not end in a null character.
        return kind != nullptr ? QString::fromLatin1(kind->treeLabel.data(),
                                                     static_cast<qsizetype>(kind->treeLabel.size()))
                               : QStringLiteral("(no kind)");
    };
    // The file a window or editor was saved in, after what it shows.
    const auto withFile = [child](QString entry) {
        // A subwindow that is no MdiChildFrame, or whose document has no path yet, keeps its entry
        // without a file name. With a path ending in "snow.torvelin" the entry gains " -
        // snow.torvelin"; the folder is left out.
        const auto* frame = qobject_cast<const MdiChildFrame*>(child);
        const CTorvelinDoc* document = frame != nullptr ? frame->GetDocument() : nullptr;
        if (document != nullptr && !document->GetPathName().isEmpty()) {
            entry += QStringLiteral(" - ") + QFileInfo(document->GetPathName()).fileName();
        }
        return entry;
    };
    if (const auto* fractal = qobject_cast<const CChildFrame*>(child)) {
        const CTorvelinView* view = fractal->View();
        // The null test must come first, as the scene is read through the view. A window with no
        // kind chosen yet has an empty type key.
        if (view == nullptr || view->Scene().typeKey.empty()) {
            return withFile(QStringLiteral("(no kind)"));
        }
        // A gallery figure by its own name, while its model is the gallery's.
        const FractalScene& scene = view->Scene();
        const QString shown = QString::fromStdString(SceneLabel(scene));
        return withFile(QStringLiteral("%1, dubina: %2").arg(shown).arg(scene.depth));
    }
    if (const auto* editor = qobject_cast<const AdvancedFrame*>(child)) {
        return withFile(QStringLiteral("%1, model editor").arg(label(editor->typeKey)));
    }
    return child->windowTitle();
}

// Rebuilds the list of open windows below the menu's fixed commands. It runs each time the Window
// menu is about to show, so titles, depths and the check mark are current then.
void CMainFrame::FillWindowMenu(QMenu* menu) {
    // The "windowEntry" property tells the entries of the last filling from the fixed commands,
    // which must stay. The loop runs over the copy that actions() returns, so removing from the
    // menu does not disturb it.
    for (QAction* action : menu->actions()) {
        if (action->property("windowEntry").toBool()) {
            menu->removeAction(action);
            // removeAction only takes the action off the menu. Without this, old entries would
            // pile up as children of the menu with every opening.
            action->deleteLater();
        }
    }
    int number = 1;
    bool separated = false;
    // The default order is that of creation, so a window's number does not change when another
    // window is activated.
    for (QMdiSubWindow* child : workspace->subWindowList()) {
        // The selector pane is a subwindow too, but it is skipped before a number is used up, so
        // the windows still count from 1.
        if (child == selectorFrame) {
            continue;
        }
        // The separator is added with the first listed window, so with none open the menu does not
        // end in a stray line. It carries the property as well, to be removed at the next filling.
        if (!separated) {
            menu->addSeparator()->setProperty("windowEntry", true);
            separated = true;
        }
        // The number is filled in before the name, so a "%1" in a file name is not taken for a
        // placeholder. Doubling "&" makes the menu show it instead of using it as a mnemonic:
        // window 1 named "A&B" becomes "&1 A&&B".
        QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(
            WindowEntry(child).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        entry->setProperty("windowEntry", true);
        entry->setCheckable(true);
        entry->setChecked(child == workspace->activeSubWindow());
        // The QPointer turns null if the window is destroyed before its entry is chosen, and the
        // entry then does nothing.
        connect(entry, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(child)] {
            if (target) {
                // A minimized window is restored first, since activating it would leave it an
                // icon.
                if (target->isMinimized()) {
                    target->showNormal();
                }
                workspace->setActiveSubWindow(target);
            }
        });
    }
}

// Looks an action up without adding to the map, as operator[] would. The result is null for an id
// that CreateActions did not register.
QAction* CMainFrame::Action(int id) const {
    const auto found = actions.find(id);
    return found != actions.end() ? found->second : nullptr;
}

// Makes the actions first, then gives them their keys, then their handlers, because the later
// steps find them through Action. It must run before CreateMenus and CreateToolBar, which place
// these same actions, and after measureDock exists, which is connected here directly. The toolbar
// may come later: its handler reads toolBar only when triggered.
void CMainFrame::CreateActions() {
    for (const Command& command : kCommands) {
        auto* action = new QAction(QString::fromUtf8(command.text), this);
        action->setStatusTip(Prompt(command.prompt, false));
        action->setToolTip(Prompt(command.prompt, true));
        action->setData(command.id);
        actions[command.id] = action;
        addAction(action); // shortcuts work whichever menu is shown
    }
    for (const Accelerator& accelerator : kAccelerators) {
        QAction* action = Action(accelerator.id);
        // setShortcuts replaces the whole list, so the keys given by earlier rows are read back
        // and extended.
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(QKeySequence(accelerator.keys));
        action->setShortcuts(keys);
    }
    // Handlers hang on triggered, which setChecked does not emit, so code can correct a check mark
    // without running the command. A handler may take the new check state as a bool or no argument
    // at all.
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
    // Goes through closeEvent, so Exit asks about unsaved changes just as the window's own close
    // button does.
    on(ids::kAppExit, [this] { close(); });
    on(ids::kWindowNew, [this] { OnWindowNew(); });
    on(ids::kWindowCascade, [this] { OnWindowCascade(); });
    on(ids::kWindowTileHorz, [this] { OnWindowTile(); });
    on(ids::kWindowArrange, [this] { OnWindowArrange(); });
    on(ids::kAppAbout, [this] { OnAppAbout(); });
    on(ids::kHelpContents, [this] { OnHelpContents(); });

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
    Action(ids::kViewMeasure)->setCheckable(true);
    // The dock is shown before it is resized and filled. Measuring happens only on showing, so
    // hiding the dock costs no calculation.
    on(ids::kViewMeasure, [this](bool shown) {
        measureDock->setVisible(shown);
        if (shown) {
            // Wide enough for its table and plot, whatever the workspace keeps.
            resizeDocks({measureDock}, {measureDock->widget()->sizeHint().width() + 24},
                        Qt::Horizontal);
            MeasureActive();
        }
    });
    // The dock can also disappear by other means than this command, such as its own close button,
    // so the check mark follows the dock itself. As setChecked does not emit triggered, this does
    // not call the handler above in a loop.
    connect(measureDock, &QDockWidget::visibilityChanged, this,
            [this] { Action(ids::kViewMeasure)->setChecked(measureDock->isVisible()); });
    on(ids::kViewStatusBar, [this](bool shown) { statusBar()->setVisible(shown); });

    // The view of the active fractal window.
    const auto onView = [this, &on](int id, auto handler) {
        // The active view is looked up when the command runs, not when it is connected, and
        // without one the command does nothing. The handler is captured by value because it
        // outlives CreateActions.
        on(id, [this, handler] {
            if (CTorvelinView* view = ActiveFractalView()) {
                handler(*view);
            }
        });
    };
    // The menu's keys are the view's own, carried out by the view as its keys are.
    onView(ids::kViewZoomIn, [](CTorvelinView& view) { view.Run(ViewCommand::ZoomIn); });
    onView(ids::kViewZoomOut, [](CTorvelinView& view) { view.Run(ViewCommand::ZoomOut); });
    onView(ids::kViewResetView, [](CTorvelinView& view) { view.Run(ViewCommand::ResetView); });
    onView(ids::kViewFit, [](CTorvelinView& view) { view.FitFigure(); });
    Action(ids::kViewDepthFollowsZoom)->setCheckable(true);
    // Connected through on instead of onView because it needs the new check state as well as the
    // view.
    on(ids::kViewDepthFollowsZoom, [this](bool follows) {
        if (CTorvelinView* view = ActiveFractalView()) {
            view->SetDepthFollowsZoom(follows);
        }
    });

    on(ids::kEditCopy, [this] { OnEditCopy(); });
    on(ids::kEditPaste, [this] { OnEditPaste(); });
    // The clipboard can change from other programs too, so Paste follows its signal and not just
    // this window's Copy and Cut.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { UpdatePasteCommand(); });
    on(ids::kFileExport, [this] { OnFileExport(); });
    on(ids::kFileExportAnimation, [this] { OnFileExportAnimation(); });
    // The undo group passes undo and redo to its active stack, and does nothing when no stack is
    // active.
    on(ids::kEditUndo, [this] { histories.undo(); });
    on(ids::kEditRedo, [this] { histories.redo(); });
    for (const auto changed : {&QUndoGroup::canUndoChanged, &QUndoGroup::canRedoChanged}) {
        connect(&histories, changed, this, [this] { UpdateUndoCommands(); });
    }
    // The texts need their own signals: with a second edit canUndo stays true and only the name of
    // the step changes. The loops are separate because these signals carry a string and those
    // above a bool, which one list cannot mix.
    for (const auto changed : {&QUndoGroup::undoTextChanged, &QUndoGroup::redoTextChanged}) {
        connect(&histories, changed, this, [this] { UpdateUndoCommands(); });
    }
    // Cut in an editor: its model to the clipboard, the kind's default in its place (one step).
    on(ids::kEditCut, [this] {
        if (auto* editor = qobject_cast<AdvancedFrame*>(ActiveChild())) {
            // Copying must come before the reset, or the clipboard would get the default model
            // instead of the one being cut.
            editor->CopyToClipboard();
            editor->Form()->OnResetModel();
        }
    });
    Action(ids::kEditCut)->setEnabled(false);
    // Nothing handles these: they stay disabled.
    for (const int id : {ids::kNextPane, ids::kPrevPane}) {
        Action(id)->setEnabled(false);
    }
    // dataChanged reports later changes only, so the state at start has to be read once here.
    UpdatePasteCommand();
}

// Fills a File menu from its id list. CreateMenus calls it once when the menu is made and again
// whenever it is about to show, which is how newly opened or removed recent files appear.
void CMainFrame::FillFileMenu(QMenu* menu, bool childMenu) {
    // clear deletes the actions that the menu itself owns, here the separators and recent files.
    // The command actions belong to the main window and survive to be added again.
    menu->clear();
    const auto add = [&](const int* items, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const int id = items[i];
            // The two special values must be tested before the lookup, since neither has an
            // action.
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
                    // The path is captured as a copy because OpenDocumentFile may change the
                    // recent list, and refilling the menu ends this loop's strings.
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

// Builds two sets of menus, noChildMenus (File, View, Help) and childMenus (File, Edit, View,
// Window, Help). Both hold the same QAction objects, so a check mark, a text or an enabled state
// set once shows in either set.
void CMainFrame::CreateMenus() {
    // Makes a menu of commands from a fixed list, with kSeparator for a line; the main window owns
    // it.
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
            childMenu ? menuOf("&View",
                               {ids::kViewToolbar, ids::kViewStatusBar, ids::kViewSelectorPane,
                                ids::kViewMeasure, kSeparator, ids::kViewZoomIn, ids::kViewZoomOut,
                                ids::kViewResetView, ids::kViewFit, ids::kViewDepthFollowsZoom})
                      : menuOf("&View", {ids::kViewToolbar, ids::kViewStatusBar,
                                         ids::kViewSelectorPane, ids::kViewMeasure});
        if (childMenu) {
            view->addSeparator();
            view->addMenu(CreateColourMenu());
        }
        // The pane may have been shown or hidden without this command, so its check mark is read
        // from the pane just before the menu opens.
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
        menus.push_back(menuOf("&Help", {ids::kHelpContents, ids::kAppAbout}));
    }
}

void CMainFrame::CreateToolBar() {
    toolBar = addToolBar(QStringLiteral("Standard"));
    // QMainWindow saves and restores a toolbar's place by its object name, so changing it would
    // lose a stored layout.
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setIconSize(QSize(16, 15));
    for (const ToolButton& button : kToolButtons) {
        if (button.id == kSeparator) {
            toolBar->addSeparator();
            continue;
        }
        // The button shares the menu's action, so it is enabled and disabled with it, and the icon
        // set here belongs to the menu entry too.
        QAction* action = Action(button.id);
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(button.themeIcon),
                                         QIcon(QString::fromLatin1(button.ownIcon))));
        toolBar->addAction(action);
    }
}

void CMainFrame::CreateStatusBar() {
    messagePane = new QLabel(QStringLiteral("Ready"));
    // The stretch of 1 gives this label the width that the others leave. Qt may cover it with a
    // temporary message, while the permanent widgets added below stay visible at the right.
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

// Puts the name of the next step into the Undo and Redo entries. With the step "Paste", Undo reads
// "&Undo Paste" and then Ctrl+Z after the tab; with no name only the verb is left. The key text
// must be appended again because setText replaces all of it; the shortcuts themselves are not
// touched.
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
