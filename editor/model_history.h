// The editor's history: every edit of the model (a point moved, a piece kept or cut, the line
// typed, a reset, a model opened) is a step that Edit > Undo takes back and Redo does again.
// A step holds what the editor edits before and after it; steps of one kind in a row (typing in
// one of the line's fields) merge into one.
#pragma once

#include "fractals/geometry.h"

#include <QString>
#include <QUndoCommand>
#include <array>
#include <functional>

// Everything an edit can change.
struct EditorState {
    CustomModel model;
    std::array<QString, 4> line; // the line's fields as typed
    float previewEndX = 100.0f;
    int resetModel = 1;
    bool operator==(const EditorState&) const = default;
};

class ModelEdit : public QUndoCommand {
public:
    // `apply` puts a state into the editor. Steps with the same merge id (not -1) in a row merge.
    ModelEdit(const QString& text, EditorState before, EditorState after, int mergeId,
              std::function<void(const EditorState&)> apply);

    void undo() override;
    void redo() override;
    int id() const override { return mergeId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    EditorState before;
    EditorState after;
    int mergeId;
    std::function<void(const EditorState&)> apply;
};
