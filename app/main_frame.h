// The main window: the workspace with the child windows, menus, toolbar and status bar.
#pragma once

#include "app/recent_files.h"
#include "document/fractal_document.h"
#include "document/picture_export.h"
#include "shell/mdi_child.h"
#include "shell/mdi_frame.h"

#include <QPointer>
#include <QUndoGroup>
#include <map>
#include <memory>
#include <vector>

class Child1Wnd;
class MdiChildFrame;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QToolBar;

class CMainFrame : public MdiFrameWindow {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Torveli 1.0 - TL";

    CMainFrame();
    ~CMainFrame() override;

    // The selector pane's frame; empty until start-up makes it, and again once it is closed.
    QPointer<Child1Wnd> selectorFrame;

    DocTemplate* FractalTemplate() const override { return fractalTemplate.get(); }
    void OpenEditor(const std::string& typeKey) override;
    void OpenFigure(const FractalDocument& document) override;
    QMdiArea* Workspace() const override { return workspace; }
    QRect ChildArea() const override { return ArrangeArea(); }
    QPrinter& Printer() override;

    // Makes the selector pane from its own template and keeps the link to it.
    void CreateSelectorPane();
    // View > Selector pane: brings a closed pane back in its pinned place, or closes it.
    void ShowSelectorPane(bool shown);
    // What the Window menu says of a child window: its kind's label and its depth.
    static QString WindowEntry(const QMdiSubWindow* child);
    // The Window menu's commands, then the open windows, numbered; choosing one brings it forward.
    void FillWindowMenu(QMenu* menu);

    // The command with this number, or nullptr.
    QAction* Action(int id) const;
    // The menu bar's menus now: menu 128 without an active child, menu 129 with one.
    int CurrentMenu() const { return currentMenu; }
    RecentFileList& RecentFiles() { return recentFiles; }
    QLabel* MessagePane() const { return messagePane; }
    // The status bar's pane with the active fractal window's zoom and cursor point.
    QLabel* ViewPane() const { return viewPane; }
    // Shows the active fractal window's zoom and the point under the cursor.
    void ShowViewStatus(const QString& text);
    void ChildEdited() override;
    // Hands the active window to the measurement lab.
    void MeasureActive();
    // What keeps the recovery files, and offers an ended program's at start-up.
    // View > "Mjerenje", the measurement lab's dock.
    class MeasureDock& Measurements() const {
        return *measureDock;
    }
    class RecoveryKeeper& Recovery() const {
        return *recovery;
    }
    QToolBar* ToolBar() const { return toolBar; }

    // The commands.
    MdiChildFrame* OnFileNew();
    void OnFileOpen();
    MdiChildFrame* OpenDocumentFile(const QString& path);
    // Opens the window a document describes: a fractal window, an editor, or a blank window.
    MdiChildFrame* OpenDocument(const std::optional<FractalDocument>& document);
    // A new editor for the kind with its default model, shown.
    class AdvancedFrame* NewEditor(const std::string& typeKey);
    void OnFileClose();
    bool OnFileSave();
    bool OnFileSaveAs();
    bool SaveActiveDocumentAs(const QString& path);
    bool SaveChild(MdiChildFrame& child) override;
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    // Edit > Copy: the active fractal window's picture, and its document, on the clipboard.
    void OnEditCopy();
    // Edit > Paste: a Torvelin document on the clipboard opens as a new window or editor; the
    // command is enabled while there is one.
    void OnEditPaste();
    void UpdatePasteCommand();
    // File > Export...: the size and the file, then the export.
    void OnFileExport();
    // File > Export Animation...: the motion and the film, then the export.
    void OnFileExportAnimation();
    // Starts exporting the active fractal window's view at the size to a PNG, SVG or PDF (by
    // the path's ending; PNG for any other) on the thread pool, with a progress dialog and
    // Cancel; `done` is told how it ended. False when no window can export.
    bool ExportActive(QSize size, const QString& path, MdiChildFrame::ExportDone done = {});
    MdiChildFrame* OnWindowNew();
    void OnWindowArrange() override;
    // Cascade and Tile arrange the windows right of the pinned selector pane.
    void OnWindowCascade();
    void OnWindowTile();
    void OnAppAbout();
    // Help > Torvelin Help (F1): the help window, made once and brought forward.
    void OnHelpContents();

    MdiChildFrame* ActiveChild() const;
    // The active fractal window or editor: the active child unless that is the selector pane.
    MdiChildFrame* ActiveDocumentChild() const;

protected:
    // Asks once about every editor with unsaved edits before the program ends.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Has every window but the pane follow the workspace once it has laid them out, and where
    // `keepWithin` (the measurement dock shown or hidden) move back into it.
    void FollowWorkspaceLater(bool keepWithin);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void FillFileMenu(QMenu* menu, bool childMenu);
    // View > "Boje": the active fractal window's colour mode, palette and background.
    QMenu* CreateColourMenu();
    void UpdateCommands();
    // Edit > Undo and Redo say what they would take back or do again in the active editor.
    void UpdateUndoCommands();
    class CChildFrame* ActiveFractalFrame() const;
    class CTorvelinView* ActiveFractalView() const;
    // The windows that Cascade and Tile arrange, and the part of the workspace they share.
    QList<QMdiSubWindow*> ArrangedWindows() const;
    QRect ArrangeArea() const;

    QMdiArea* workspace = nullptr;
    std::unique_ptr<DocTemplate> fractalTemplate;
    std::unique_ptr<DocTemplate> selectorTemplate;
    std::unique_ptr<DocTemplate> editorTemplate;
    std::unique_ptr<QPrinter> printer;
    RecentFileList recentFiles;

    std::map<int, QAction*> actions;
    std::vector<QMenu*> noChildMenus;
    std::vector<QMenu*> childMenus;
    int currentMenu = 0;
    QToolBar* toolBar = nullptr;
    QLabel* messagePane = nullptr;
    QLabel* viewPane = nullptr;
    // The fractal view whose zoom the status bar shows.
    QPointer<const CTorvelinView> activeViewShown;
    // The editors' histories, the active editor's in force.
    QUndoGroup histories;
    class RecoveryKeeper* recovery = nullptr;
    class HelpWindow* help = nullptr;
    class MeasureDock* measureDock = nullptr;
};
