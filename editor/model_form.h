// The editor's form: the model's points and keep/cut flags as rows, sliders that move the
// selected point, the initial line, "Preview New", and the previews.
#pragma once

#include "editor/advanced_frame.h"
#include "fractals/geometry.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class AdvancedFrame;
class CDC;
struct EditorKind;
struct TypedLineRead;
namespace Ui {
class ModelForm;
}

class Advaced : public QWidget, public EditorForm {
    Q_OBJECT
public:
    explicit Advaced(QWidget* parent = nullptr);
    ~Advaced() override;

    AdvancedFrame* GetParentFrame() const;
    Ui::ModelForm& Controls() const { return *ui; }

    // Rebuilds the rows from the model (loading the kind's default while the model is reset).
    void FillForm();
    void FillModelControls(const EditorKind& kind);
    void SetDefaultLine();
    void SyncSliders();

    // Handlers of the form's controls.
    void OnSelchangePointCombo();
    void OnSelchangePointList();
    void OnSelchangePolygonList();
    void OnSliderMoved();
    class CChildFrame* OnPreviewNew();

    // The initial line as typed in the form, and a line put into its edits.
    Line TypedLine() const override;
    // The same, with a note of the numbers that had to be clamped to the int range.
    TypedLineRead ReadLine() const;
    void ShowLine(const Line& line) override;
    // The line's fields as typed, and the same put back (a field that holds its text already is
    // left alone, so that typing in it goes on undisturbed).
    std::array<QString, 4> LineTexts() const override;
    void ShowLineTexts(const std::array<QString, 4>& texts) override;

    // Moves point `index` to x and y (either may stay), under the rules the sliders follow:
    // point 1 never moves, the pinned point keeps y = 0 and the preview line's end follows it.
    // Returns whether the point could move.
    bool MovePoint(int index, std::optional<float> x, std::optional<float> y);
    // Puts the kind's default model back, as one step of the history.
    void OnResetModel();
    // Rebuilds the rows, puts the sliders, the typed coordinates and the dimension on the model,
    // and repaints the form at once, after an edit.
    void Refresh() override;
    // The point whose marker on the depth-0 preview lies under the position, or -1; point 1,
    // which never moves, has no marker to drag.
    int DraggableMarkerAt(QPoint position) const;

    // The previews, onto a device context for this form.
    void OnDraw(CDC* pDC);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Dragging a marker of the depth-0 preview moves its point.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SelectPoint(int index);
    void OnSpinChanged(bool xAxis);
    void SyncSpins();
    void ShowDimension();
    // Records the selected point's move as one step of the history.
    void RecordMove(int index);

    std::unique_ptr<Ui::ModelForm> ui;
    bool filled = false;
    int draggedPoint = -1;
};

// Makes an editor window's frame with its form inside.
AdvancedFrame* MakeAdvancedFrame();
