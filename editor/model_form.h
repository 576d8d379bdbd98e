// The editor's form: the model's points and keep/cut flags as rows, sliders that move the
// selected point, the initial line, "Preview New", and the previews.
#pragma once

#include "editor/advanced_frame.h"
#include "editor/preview_fit.h"
#include "fractals/geometry.h"
#include "fractals/kinds.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class AdvancedFrame;
class CDC;
class GeneratorPanel;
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
    // The controls of a line or grid generator under the list of pieces.
    GeneratorPanel& Panel() const { return *panel; }

    // Rebuilds the rows from the model (loading the kind's default while the model is reset).
    void FillForm();
    void FillModelControls(const EditorKind& kind);
    // Shows the controls the frame's kind has and lays them out at the font in use.
    void SetUpForKind() override;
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
    // Puts a model of the editor's kind in place of its own (the kind's default for none), as
    // Edit > Paste does, one step of the history.
    void PasteModel(const CustomModel* model);
    // Rebuilds the rows, puts the sliders, the typed coordinates and the dimension on the model,
    // and repaints the form at once, after an edit.
    void Refresh() override;
    // The point whose marker on the depth-0 preview lies under the position, or -1; point 1,
    // which never moves, has no marker to drag.
    int DraggableMarkerAt(QPoint position) const;
    // The segment of a line generator's depth-0 preview that passes within reach of the position
    // (the nearest), or -1.
    int SegmentAt(QPoint position) const;
    // The cell of a grid generator's depth-0 preview under the position, or -1.
    int CellAt(QPoint position) const;

    // The line and grid generators' edits, each recorded as one step of the history.
    // Inserts a point in the middle of the segment (the selected one, or the last where none is).
    void AddPoint(int segment);
    // Inserts a point into the segment at a form position of the depth-0 preview.
    void AddPointAt(int segment, QPoint position);
    void RemovePoint(int index);
    void EditSelectedSegment(int edit);
    void SelectSegment(int segment);
    void SetGridSize(int columns, int rows);
    void ToggleCell(int cell);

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
    // A double-click on a line generator's segment inserts a point there.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Puts the model in place of the edited one, as the step of the history named so.
    void PutModel(const CustomModel& model, const QString& step);
    void SelectPoint(int index);
    void OnSpinChanged(bool xAxis);
    void SyncSpins();
    void ShowDimension();
    // Records the selected point's move as one step of the history.
    void RecordMove(int index);

    // The fit of the depth-0 preview for the model as it stands, or as it stood when a drag began
    // (the box keeps its scale while a point is dragged).
    PreviewFit DepthZeroFit() const;
    // The model the frame edits, as one value.
    CustomModel EditedModel() const;
    // Carries out an edit of the model: `edit` changes a copy and names the step, or gives
    // nothing where it changed nothing. The frame then takes the model, `select` puts the
    // selection on it, the form is refreshed and the step recorded. Returns whether the edit was
    // made.
    bool EditGenerator(const std::function<std::optional<QString>(CustomModel&)>& edit,
                       const std::function<void(const CustomModel&)>& select = nullptr);
    // The same for an edit of a line generator's segments, made only where the model has them.
    bool EditSegments(const std::function<std::optional<QString>(CustomModel&)>& edit,
                      const std::function<void(const CustomModel&)>& select = nullptr);
    // Lays the panel out under the list at the font in use.
    void PlacePanel();
    // Makes the panel and connects its actions and spin boxes to the edits (once, with the form).
    void ConnectPanel();
    // Where a point's x or y may go, as the kind's layout row says.
    float Coordinate(double value, int axis) const;

    std::unique_ptr<Ui::ModelForm> ui;
    GeneratorPanel* panel = nullptr;
    bool filled = false;
    int draggedPoint = -1;
    std::optional<PreviewFit> dragFit;
};

// Makes an editor window's frame with its form inside.
AdvancedFrame* MakeAdvancedFrame();
