#include "editor/advanced_frame.h"

#include "fractals/kinds.h"
#include "shell/form_fit.h"

#include "shell/mdi_frame.h"
#include "shell/torvelin_doc.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>

namespace {

constexpr int kWidth = 630;
constexpr int kHeight = 430;
// The least an editor opens at in a workspace too small for it: its title and a corner of the
// form, which scrolls.
constexpr int kLeastWidth = 200;
constexpr int kLeastHeight = 120;

} // namespace

AdvancedFrame::AdvancedFrame(QWidget* parent) : MdiChildFrame(parent) {
    connect(&history, &QUndoStack::cleanChanged, this, [this](bool clean) { SetModified(!clean); });
    // Every step done, undone or redone changes what the editor would save.
    connect(&history, &QUndoStack::indexChanged, this, [this] { NoteEdited(); });
}

EditorState AdvancedFrame::State() const {
    EditorState state;
    state.model.points.Copy(editPoints);
    state.model.flags.Copy(editFlags);
    if (const EditorForm* form = Editing()) {
        state.line = form->LineTexts();
    } else if (settled) {
        state.line = settled->line;
    }
    state.previewEndX = previewEndX;
    state.resetModel = resetModel;
    return state;
}

void AdvancedFrame::ApplyState(const EditorState& state) {
    editPoints.Copy(state.model.points);
    editFlags.Copy(state.model.flags);
    previewEndX = state.previewEndX;
    resetModel = state.resetModel;
    if (EditorForm* form = Editing()) {
        // The rows first: while the model is reset they also put the default line back, which
        // the state's own line then replaces.
        form->Refresh();
        if (state.line != std::array<QString, 4>{}) {
            form->ShowLineTexts(state.line);
        }
    }
    settled = State();
}

void AdvancedFrame::Settle() {
    settled = State();
}

void AdvancedFrame::Record(const QString& text, int mergeId) {
    const EditorState after = State();
    const EditorState before = settled.value_or(after);
    settled = after;
    if (before == after) {
        return;
    }
    history.push(new ModelEdit(text, before, after, mergeId,
                               [this](const EditorState& state) { ApplyState(state); }));
}

void AdvancedFrame::SetKind(const std::string& key) {
    typeKey = key;
    if (const FractalKind* kind = FindKindByKey(key)) {
        previewStartX = kind->previewLine.startX;
        previewEndX = kind->previewLine.endX;
    }
    if (EditorForm* form = Editing()) {
        form->SetUpForKind();
    }
}

void AdvancedFrame::CopyToClipboard() {
    if (const std::optional<FractalDocument> document = DocumentContent()) {
        auto* data = new QMimeData;
        const QByteArray bytes = WriteDocument(*document);
        data->setData(QString::fromLatin1(kDocumentMimeType), bytes);
        data->setText(QString::fromUtf8(bytes));
        QGuiApplication::clipboard()->setMimeData(data);
    }
}

std::optional<FractalDocument> AdvancedFrame::DocumentContent() const {
    FractalDocument document;
    document.holder = FractalDocument::Holder::Editor;
    document.scene.typeKey = typeKey;
    CustomModel model;
    model.points.Copy(editPoints);
    model.flags.Copy(editFlags);
    document.scene.model = ShareModel(std::move(model));
    if (const EditorForm* form = Editing()) {
        document.scene.line = form->TypedLine();
    }
    return document;
}

void AdvancedFrame::LoadDocument(const FractalDocument& document) {
    if (!settled) {
        Settle();
    }
    SetKind(document.scene.typeKey);
    if (document.scene.model) {
        editPoints.Copy(document.scene.model->points);
        editFlags.Copy(document.scene.model->flags);
        resetModel = 0;
        // The preview line ends where the model's pinned point stands, as after moving it.
        const FractalKind* kind = FindKindByKey(typeKey);
        if (kind != nullptr && kind->previewLine.followsPinnedPoint && kind->pinnedPoint >= 0 &&
            kind->pinnedPoint < editPoints.GetSize()) {
            previewEndX = editPoints[kind->pinnedPoint].x;
        }
    }
    if (EditorForm* form = Editing()) {
        form->ShowLine(document.scene.line);
        form->Refresh();
    }
    Record(QStringLiteral("Open Model"));
    history.setClean();
    SetModified(false);
}

EditorForm* AdvancedFrame::Editing() const {
    return dynamic_cast<EditorForm*>(ScrollingForm());
}

QSize AdvancedFrame::FirstSize() {
    // Large enough for the whole form at the font in use, with the frame's title and borders.
    QSize size(kWidth, kHeight);
    if (QWidget* form = ScrollingForm()) {
        // The form's labels are fitted to the font and style it is shown with.
        form->ensurePolished();
        FitFormTexts(*form);
        size = size.expandedTo(form->minimumSize().grownBy(contentsMargins()));
    }
    // Within the workspace, where it can be: a smaller workspace scrolls the form.
    if (const MdiFrameWindow* mainFrame = GetMDIFrame()) {
        const QRect workspace = mainFrame->Workspace()->viewport()->rect();
        size = size.boundedTo(QSize(std::max(workspace.right() + 1 - kChildLeft, kLeastWidth),
                                    std::max(workspace.bottom() + 1 - kChildTop, kLeastHeight)));
    }
    return size;
}

void AdvancedFrame::Place() {
    raise();
    setGeometry(QRect(QPoint(kChildLeft, kChildTop), FirstSize()));
}

void AdvancedFrame::showEvent(QShowEvent* event) {
    MdiChildFrame::showEvent(event);
    // A maximised or minimised editor keeps the place the workspace gives it.
    if (TakesItsPlace()) {
        Place();
    }
}

void AdvancedFrame::hideEvent(QHideEvent* event) {
    MdiChildFrame::hideEvent(event);
    if (TakesItsPlace()) {
        Place();
    }
}

QString AdvancedFrame::Title() const {
    // The kind by its label, which a user knows it by, and the file the editor was saved in.
    const FractalKind* kind = FindKindByKey(typeKey);
    const QString name = kind != nullptr
                             ? QString::fromLatin1(kind->treeLabel.data(),
                                                   static_cast<qsizetype>(kind->treeLabel.size()))
                             : QString::fromStdString(typeKey);
    const CTorvelinDoc* document = GetDocument();
    const QString file = document != nullptr && !document->GetPathName().isEmpty()
                             ? QStringLiteral(" - ") + QFileInfo(document->GetPathName()).fileName()
                             : QString();
    return QStringLiteral("Advanced fractal options (") + name + QStringLiteral(")") + file +
           (IsModified() ? QStringLiteral(" *") : QString());
}

void AdvancedFrame::paintEvent(QPaintEvent* event) {
    MdiChildFrame::paintEvent(event);
    if (windowTitle() != Title()) {
        setWindowTitle(Title());
    }
}

void AdvancedFrame::ModifiedChanged() {
    // Saved: the history is clean here, and undoing from here is an edit again.
    if (!IsModified()) {
        history.setClean();
    }
    setWindowTitle(Title());
}

void AdvancedFrame::closeEvent(QCloseEvent* event) {
    if (!MayClose(
            QStringLiteral("The model in this editor has edits that are not saved. Save them?"))) {
        event->ignore();
        return;
    }
    MdiChildFrame::closeEvent(event);
}
