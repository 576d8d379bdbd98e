// What every child window of the main window shares: its document and the way back to the
// main window.
#pragma once

#include "document/fractal_document.h"
#include "document/picture_export.h"

#include <QByteArray>
#include <QMdiSubWindow>

#include <functional>
#include <memory>
#include <optional>

// Where fractal windows and editors open in the workspace: right of the pinned selector pane.
constexpr int kChildLeft = 175;
constexpr int kChildTop = 2;

class CTorvelinDoc;
class MdiFrameWindow;

class MdiChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit MdiChildFrame(QWidget* parent = nullptr);
    ~MdiChildFrame() override;

    CTorvelinDoc* GetDocument() const { return document.get(); }
    const std::shared_ptr<CTorvelinDoc>& SharedDocument() const { return document; }
    void SetDocument(std::shared_ptr<CTorvelinDoc> doc) { document = std::move(doc); }

    // The main window whose workspace holds this frame, or nullptr.
    MdiFrameWindow* GetMDIFrame() const;

    // The commands the main window hands to its active child. A window with nothing to print,
    // copy or export says so (CanPrint) and does nothing.
    virtual bool CanPrint() const { return false; }
    virtual void Print() {}
    virtual void PrintPreview() {}
    virtual void CopyToClipboard() {}
    // Whether Edit > Copy has something to put on the clipboard.
    virtual bool CanCopy() const { return CanPrint(); }
    // What an export hands back when it has ended (written, cancelled or failed).
    using ExportDone = std::function<void(const ExportResult&)>;
    // Starts drawing the window's view anew at the size and writing it to the path on the
    // thread pool, with a progress dialog and Cancel, and returns at once; says what went wrong
    // in a message, then tells `done`. False (and `done` never told) for a window with no
    // picture.
    virtual bool Export(QSize, const QString&, ExportDone = {}) { return false; }
    // File > Export...: asks for the size and the file, then exports; nothing for a window that
    // has no picture.
    virtual void ExportAsked() {}

    // What File > Save writes of the window; nothing for a window that keeps no state.
    virtual std::optional<FractalDocument> DocumentContent() const { return std::nullopt; }

    // The key of the window's recovery file, unique in this program.
    int RecoveryKey() const { return recoveryKey; }
    // The document as its file holds it, where the window was opened from a file or saved to
    // one; empty otherwise. A window whose content differs from it is kept in a recovery file.
    const QByteArray& SavedContent() const { return savedContent; }
    void SetSavedContent(QByteArray content) { savedContent = std::move(content); }

    // Tells the main window that what the window would save has changed.
    void NoteEdited();

    // Whether the window holds edits made since it was opened or last saved.
    bool IsModified() const { return modified; }
    // Whether closing the window would lose something: edits not saved, or a window whose file
    // holds another view of it than the window shows (its depth, line, zoom or colours
    // changed since it was opened or saved). A window that stands for no file loses nothing
    // anyone asked to keep.
    bool HasUnsavedChanges() const;
    // Lets what is not saved go, as the user asked when the window or the program closes: no
    // question is asked again.
    void ForgetUnsavedChanges();
    // How a question about its unsaved changes names the window, as a sentence starts.
    virtual QString UnsavedName() const;
    // Asks the question with Save, Discard and Cancel where the window has unsaved changes, and
    // saves or lets them go as answered: whether the window may close.
    bool MayClose(const QString& question);
    void SetModified(bool edited);

    // Puts a form with fixed places into the frame inside a scroll area: the form fills a larger
    // frame and scrolls in a smaller one, so that every control stays reachable.
    void SetScrollingForm(QWidget* form);
    // The form put in with SetScrollingForm, or nullptr.
    QWidget* ScrollingForm() const;

    // Keeps a maximised window filling the child area, and minimised ones along its bottom.
    void FollowChildArea();
    // Moves a normal window that reaches past the workspace back into it, smaller where it is
    // larger than the workspace.
    void KeepWithinChildArea();

signals:
    // A message for the main window's status bar; an empty one takes the last one away.
    void StatusMessage(const QString& text);
    // What the status bar says of the window's view (its zoom and the point under the cursor).
    void ViewStatusChanged(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    // A window closed without saving takes its recovery file with it.
    void closeEvent(QCloseEvent* event) override;
    // Whether the window is in its normal state and so takes its place on showing.
    bool TakesItsPlace() const {
        return (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) == 0;
    }

private:
    std::shared_ptr<CTorvelinDoc> document;
    int recoveryKey = 0;
    QByteArray savedContent;
    bool following = false;
    bool modified = false;

protected:
    // Called when the window's modified state changes.
    virtual void ModifiedChanged() {}
};

// After a question asked in a message box, gives the keyboard back to the main window's active
// child (or the main window), so that the shortcuts work at once: a window that closed while
// the box was up leaves the keyboard with no window otherwise.
void FocusMainWindowLater(MdiFrameWindow* mainFrame);
