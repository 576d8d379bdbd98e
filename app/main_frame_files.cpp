// The main window's File and Edit commands: documents opened, saved and closed; what it hands
// to the active child (print, export, copy).
#include "app/main_frame.h"

#include "app/animation_dialog.h"

#include "shell/selector_pane.h"

#include "app/recovery_keeper.h"
#include "document/file_formats.h"
#include "document/fractal_document.h"
#include "document/picture_export.h"
#include "editor/advanced_frame.h"
#include "editor/model_form.h"
#include "res/control_ids.h"
#include "shell/doc_template.h"
#include "shell/export_dialog.h"
#include "shell/fractal_window.h"
#include "shell/torvelin_doc.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>

namespace {

// What a saved document's name ends in.
const QString kDocumentEnding = QStringLiteral(".torvelin");

} // namespace

MdiChildFrame* CMainFrame::OnFileNew() {
    MdiChildFrame* frame = fractalTemplate->CreateNewFrame(fractalTemplate->CreateNewDocument());
    // Shown before it is activated, since QMdiArea does not activate a hidden subwindow.
    frame->show();
    workspace->setActiveSubWindow(frame);
    return frame;
}

void CMainFrame::OnFileOpen() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open"), QString(),
        QStringLiteral("Torvelin documents and pictures (*%1 *.png *.svg);;All Files (*)")
            .arg(kDocumentEnding));
    // A cancelled dialog returns an empty path.
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

// Opens a document by its holder, in an editor or a fractal window, for both OpenDocumentFile and
// OnEditPaste. It does not set the path name or the saved content, which is left to the caller.
// The result is null when no editor could be made for the type key.
MdiChildFrame* CMainFrame::OpenDocument(const std::optional<FractalDocument>& document) {
    // An empty file, as earlier versions wrote, or a window without a kind: a blank window.
    if (!document ||
        (document->holder == FractalDocument::Holder::Window && document->scene.typeKey.empty())) {
        return OnFileNew();
    }
    if (document->holder == FractalDocument::Holder::Editor) {
        AdvancedFrame* editor = NewEditor(document->scene.typeKey);
        if (editor != nullptr) {
            editor->LoadDocument(*document);
        }
        return editor;
    }
    FractalWindowRequest request;
    request.scene = document->scene;
    return OpenFractalWindow(this, std::move(request));
}

// Checks the file, reads its bytes, parses them and opens a window, in that order, so a file that
// fails leaves no window behind. A failure is shown to the user, drops the path from the recent
// files and returns null.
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
    // The error text tells a failed read from an empty file, as both give empty bytes here. An
    // empty file skips parsing, leaves document unset and so becomes a blank window.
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
        // The file's own bytes would not do, as they may be a picture or be laid out differently.
        // Writing the content anew gives the same form that SaveActiveDocumentAs stores after a
        // save.
        frame->SetSavedContent(content ? WriteDocument(*content) : QByteArray());
        recentFiles.Add(file.absoluteFilePath());
    }
    return frame;
}

// Closes every window that shows the active window's document, not just the active one.
void CMainFrame::OnFileClose() {
    // The pane is no document's window: it is closed only through View > Selector pane.
    MdiChildFrame* active = ActiveDocumentChild();
    if (active == nullptr) {
        return;
    }
    const CTorvelinDoc* document = active->GetDocument();
    // subWindowList returns a copy, so closing windows does not upset the loop. The document is
    // only compared by its address here, not read.
    for (QMdiSubWindow* child : workspace->subWindowList()) {
        auto* frame = qobject_cast<MdiChildFrame*>(child);
        if (frame != nullptr && frame->GetDocument() == document) {
            frame->close();
        }
    }
    // Closing windows in a row goes on with the next window, never with the pane.
    if (workspace->activeSubWindow() == selectorFrame) {
        QMdiSubWindow* topmost = nullptr;
        // The last visible window that is not the pane wins: with A, B and the pane from the
        // bottom up, B is activated. If none is left, the pane stays active.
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

// Returns true only when the document was written. False covers no active window, a cancelled
// dialog and a failed write, and closeEvent relies on it to stop closing.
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
    // "snow" becomes "snow.torvelin", while a name that already has a suffix, such as "snow.txt",
    // is kept as typed.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += kDocumentEnding;
    }
    return !path.isEmpty() && SaveActiveDocumentAs(path);
}

// Writes first and updates the records only on success, so after a failed write the window still
// counts as changed and the recent files stay as they were.
bool CMainFrame::SaveActiveDocumentAs(const QString& path) {
    MdiChildFrame* active = ActiveChild();
    if (active == nullptr) {
        return false;
    }
    QString error;
    const std::optional<FractalDocument> content = active->DocumentContent();
    // A window without content is saved as an empty file, which OpenDocumentFile turns back into a
    // blank window.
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
    // OnFileSave works on the active window, so the child has to be made active first.
    workspace->setActiveSubWindow(&child);
    return OnFileSave();
}

// Gathers the changed windows and asks once for all of them, then saves or discards each before
// the base class handles the close. Ignoring the event keeps the program open.
void CMainFrame::closeEvent(QCloseEvent* event) {
    QList<MdiChildFrame*> edited;
    for (QMdiSubWindow* child : workspace->subWindowList()) {
        if (auto* frame = qobject_cast<MdiChildFrame*>(child);
            frame && frame->HasUnsavedChanges()) {
            edited.append(frame);
        }
    }
    if (!edited.isEmpty()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Torveli"),
            edited.size() == 1
                ? QStringLiteral("%1 has changes that are not saved. Save them?")
                      .arg(edited.front()->UnsavedName())
                : QStringLiteral("%1 windows have changes that are not saved. Save them?")
                      .arg(edited.size()),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        FocusMainWindowLater(this);
        if (answer != QMessageBox::Save && answer != QMessageBox::Discard) {
            event->ignore();
            return;
        }
        for (MdiChildFrame* frame : edited) {
            // A failed save or a cancelled Save As stops the whole close. Windows handled earlier
            // in the loop stay saved, and the rest keep their changes.
            if (answer == QMessageBox::Save && !SaveChild(*frame)) {
                event->ignore();
                return;
            }
            frame->ForgetUnsavedChanges();
        }
    }
    MdiFrameWindow::closeEvent(event);
    // The base class may still refuse the close, so the recovery keeper is closed only once the
    // event is accepted.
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
    // The window asks for the size and the file itself, and draws what it shows.
    if (MdiChildFrame* child = ActiveDocumentChild()) {
        child->ExportAsked();
    }
}

// Asks for the plan and then for the file, and starts the export only when both are given.
// Cancelling either dialog leaves everything as it was.
void CMainFrame::OnFileExportAnimation() {
    CChildFrame* frame = ActiveFractalFrame();
    CTorvelinView* view = frame != nullptr ? frame->View() : nullptr;
    if (view == nullptr) {
        return;
    }
    AnimationDialog ask(frame->Scene(), view->size(), this);
    if (ask.exec() != QDialog::Accepted) {
        return;
    }
    // MP4 comes first, matching the ending of the suggested name below.
    const FileFormat formats[] = {FileFormat::Mp4, FileFormat::WebM, FileFormat::Gif,
                                  FileFormat::Apng};
    const QString path = SaveFileName(
        this, QStringLiteral("Export Animation"),
        QStringLiteral("fractal-%1.mp4").arg(AnimationDialog::KindName(ask.Plan().kind).toLower()),
        formats);
    if (path.isEmpty()) {
        return;
    }
    frame->ExportAnimation(ask.Plan(), ask.FilmSize(), path);
}

// Returns false without calling done when no document window is active, so a caller must not wait
// for done in that case.
bool CMainFrame::ExportActive(QSize size, const QString& path, MdiChildFrame::ExportDone done) {
    MdiChildFrame* child = ActiveDocumentChild();
    return child != nullptr && child->Export(size, path, std::move(done));
}

void CMainFrame::OnEditCopy() {
    if (MdiChildFrame* child = ActiveDocumentChild()) {
        child->CopyToClipboard();
    }
}

namespace {

// The Torvelin document on the clipboard (a window's or an editor's, as Edit > Copy puts it), or
// nothing.
std::optional<FractalDocument> ClipboardDocument() {
    // Gives nothing when the clipboard has no data, holds another format, or holds a document that
    // cannot be read; the read error is dropped.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(kDocumentMimeType);
    if (data == nullptr || !data->hasFormat(type)) {
        return std::nullopt;
    }
    return ReadDocument(data->data(type)).document;
}

} // namespace

// Reads the clipboard again instead of relying on the command's enabled state. A model pasted into
// an editor of another kind opens separately, since the type keys must match to replace it.
void CMainFrame::OnEditPaste() {
    const std::optional<FractalDocument> document = ClipboardDocument();
    if (!document) {
        return;
    }
    // Into an editor of the same kind, the model replaces its own; anywhere else the document
    // opens as a window of its own.
    if (auto* editor = qobject_cast<AdvancedFrame*>(ActiveChild());
        editor != nullptr && editor->typeKey == document->scene.typeKey) {
        editor->Form()->PasteModel(document->scene.Model());
        return;
    }
    OpenDocument(document);
}

// Parses the whole document, so Paste is enabled only for one that can be read. The Paste action
// must already exist, which is why CreateActions calls this last.
void CMainFrame::UpdatePasteCommand() {
    Action(ids::kEditPaste)->setEnabled(ClipboardDocument().has_value());
}

void CMainFrame::OnFilePrintSetup() {
    // The dialog works on the window's own printer object, so accepted settings stay there and the
    // result of exec needs no handling.
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}
