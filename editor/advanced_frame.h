// The editor window's frame: it holds everything the editor edits.
#pragma once

#include "shell/mdi_child.h"

#include "editor/model_history.h"
#include "fractals/geometry.h"

#include <QString>
#include <QUndoStack>
#include <array>
#include <optional>
#include <string>

class Advaced;

// What the frame asks of the form it holds: the initial line's fields, and a refresh after the
// model has changed. The editor's form, Advaced, gives it.
class EditorForm {
public:
    virtual std::array<QString, 4> LineTexts() const = 0;
    virtual void ShowLineTexts(const std::array<QString, 4>& texts) = 0;
    virtual Line TypedLine() const = 0;
    virtual void ShowLine(const Line& line) = 0;
    virtual void Refresh() = 0;
    // Shows the controls of the frame's kind, once it is known.
    virtual void SetUpForKind() = 0;

protected:
    ~EditorForm() = default;
};

class AdvancedFrame : public MdiChildFrame {
    Q_OBJECT
public:
    explicit AdvancedFrame(QWidget* parent = nullptr);

    // The kind the editor edits, with the preview line the kind starts from.
    void SetKind(const std::string& key);

    std::string typeKey;
    int resetModel = 1;
    float previewStartX = 0.0f;
    float previewEndX = 100.0f;
    PointList editPoints;
    FlagList editFlags;
    int selectedPoint = 0;
    // The line generator's selected segment, or -1 for none.
    int selectedSegment = -1;

    // The form, as the editor's form (defined with it) and as what the frame asks of it.
    Advaced* Form() const;
    EditorForm* Editing() const;

    std::optional<FractalDocument> DocumentContent() const override;
    // Edit > Copy puts the editor's document on the clipboard, for another editor of its kind
    // (or a window) to paste.
    bool CanCopy() const override { return true; }
    void CopyToClipboard() override;
    // Takes the model and the line of a document into the editor, as a step of its history.
    void LoadDocument(const FractalDocument& document);

    // The editor's history of edits; the editor is unmodified where the history is clean.
    QUndoStack& History() { return history; }
    // What the editor edits, as it stands, and the same put back.
    EditorState State() const;
    void ApplyState(const EditorState& state);
    // Records the edit just made as one step of the history, named by `text` ("Move Point 3").
    // Steps with the same merge id (not -1) in a row become one.
    void Record(const QString& text, int mergeId = -1);
    // Takes what the editor holds now as the state the next step starts from.
    void Settle();

    QString UnsavedName() const override { return QStringLiteral("A model editor"); }

protected:
    // An editor with unsaved edits asks whether to save them before it closes.
    void closeEvent(QCloseEvent* event) override;
    void ModifiedChanged() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Place();
    // The size an editor opens at.
    QSize FirstSize();

    QUndoStack history;
    // The state after the last step: where the next step starts.
    std::optional<EditorState> settled;
    // "Advanced fractal options (LABEL)" with the kind's label, " - NAME.torvelin" once saved,
    // marked with " *" while there are unsaved edits.
    QString Title() const;
};
