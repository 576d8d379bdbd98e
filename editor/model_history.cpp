/*
 * Steps hold whole states, so undo and redo just hand one to the same callback.
 */
#include "editor/model_history.h"

ModelEdit::ModelEdit(const QString& text, EditorState before, EditorState after, int mergeId,
                     std::function<void(const EditorState&)> apply)
    : QUndoCommand(text), before(std::move(before)), after(std::move(after)), mergeId(mergeId),
      apply(std::move(apply)) {}

void ModelEdit::undo() {
    apply(before);
}

// Pushing onto a QUndoStack calls this too, not only Redo.
void ModelEdit::redo() {
    apply(after);
}

bool ModelEdit::mergeWith(const QUndoCommand* other) {
    // Qt merges only equal ids, so no other command class may share them.
    const auto* next = static_cast<const ModelEdit*>(other);
    // Our before stays, so one undo reverts the whole run.
    after = next->after;
    // A merged step that changes nothing any more leaves the history.
    setObsolete(after == before);
    return true;
}
