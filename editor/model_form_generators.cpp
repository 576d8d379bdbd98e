// The editor's form: the controls and edits of the kinds whose generators are drawn by hand, the
// line generator and the grid generator.
#include "editor/model_form.h"
#include "fractals/grid_model.h"
#include "fractals/segment_state.h"

#include "editor/advanced_frame.h"
#include "editor/editor_kinds.h"
#include "editor/generator_edits.h"
#include "editor/generator_panel.h"
#include "editor/model_form_rules.h"
#include "shell/form_fit.h"
#include "ui_model_form.h"

#include <QAction>
#include <QSignalBlocker>
#include <QSpinBox>
#include <initializer_list>

#include <algorithm>
#include <cmath>

namespace {

// The list and the panel's room in the pieces' frame, as the form lays them out.
constexpr QRect kPiecesList{436, 54, 144, 239};
// Vertical space between the shortened list of pieces and the panel under it. PlacePanel takes it
// out of the list's height.
constexpr int kPanelGap = 4;

} // namespace

// Has to run before anything else uses the panel, since SetUpForKind, PlacePanel and SelectSegment
// dereference the pointer without a check. Each handler reads the frame's selection when it fires,
// so nothing needs reconnecting when the selection or the kind changes.
void Advaced::ConnectPanel() {
    panel = new GeneratorPanel(this);
    // The panel's keys work on the lists too, as a user working down a list expects.
    for (QListWidget* list : {ui->listPoints, ui->listPolygons}) {
        // Adding the actions to a list also fills its context menu, which SetUpForKind turns on
        // for kinds with segments.
        list->addActions({panel->cut, panel->makeStatic, panel->flip, panel->reverse,
                          panel->addPoint, panel->removePoint});
    }
    connect(panel->cut, &QAction::triggered, this,
            [this] { EditSelectedSegment(static_cast<int>(SegmentEdit::Cut)); });
    connect(panel->makeStatic, &QAction::triggered, this,
            [this] { EditSelectedSegment(static_cast<int>(SegmentEdit::Static)); });
    connect(panel->flip, &QAction::triggered, this,
            [this] { EditSelectedSegment(static_cast<int>(SegmentEdit::Flip)); });
    connect(panel->reverse, &QAction::triggered, this,
            [this] { EditSelectedSegment(static_cast<int>(SegmentEdit::Reverse)); });
    connect(panel->addPoint, &QAction::triggered, this, [this] {
        const AdvancedFrame* frame = GetParentFrame();
        if (frame == nullptr) {
            return;
        }
        // From the point list, after its selected point; otherwise into the selected segment.
        const int segments = std::max(0, frame->editPoints.GetSize() - 1);
        // Point i starts segment i, so a selected point's index serves as the segment's. The last
        // point starts none and falls back to the last segment: with 4 points there are segments 0
        // to 2, and point index 3 gives 2. With fewer than two points the result is -1.
        const int segment =
            ui->listPoints->hasFocus()
                ? std::min(frame->selectedPoint, segments - 1)
                : (frame->selectedSegment >= 0 ? frame->selectedSegment : segments - 1);
        AddPoint(segment);
    });
    connect(panel->removePoint, &QAction::triggered, this, [this] {
        const AdvancedFrame* frame = GetParentFrame();
        if (frame == nullptr) {
            return;
        }
        // From the segment list, the segment goes: its end point, or for the last its start.
        const int last = frame->editPoints.GetSize() - 1;
        const int segment = frame->selectedSegment;
        if (ui->listPolygons->hasFocus() && segment >= 0) {
            // Segment i runs from point i to point i + 1. With 4 points last is 3: segment 1
            // removes point 2, its end, while segment 2 would end at the last point, so point 2,
            // its start, goes and the line's end stays.
            RemovePoint(segment + 1 < last ? segment + 1 : segment);
        } else {
            RemovePoint(frame->selectedPoint);
        }
    });
    // Each box sends its new value together with the other's current one. The signal also fires
    // when code changes a value, so setting these boxes without blocking signals would count as an
    // edit of the grid.
    connect(panel->columns, &QSpinBox::valueChanged, this,
            [this](int columns) { SetGridSize(columns, panel->rows->value()); });
    connect(panel->rows, &QSpinBox::valueChanged, this,
            [this](int rows) { SetGridSize(panel->columns->value(), rows); });
}

void Advaced::SetUpForKind() {
    const AdvancedFrame* frame = GetParentFrame();
    const ModelPanel& model = PanelOf(frame);
    const EditorKind* kind = frame != nullptr ? FindEditorKind(frame->typeKey) : nullptr;
    // The mode must be set before PlacePanel runs at the end, because the layout depends on the
    // panel's current mode and size hint.
    panel->UseMode(model.Controls());
    for (QWidget* pointControl : std::initializer_list<QWidget*>{
             ui->groupCurrentModel, ui->listPoints, ui->comboPoints, ui->labelChoosePoint,
             ui->labelSelectedPoint, ui->labelPointNumber, ui->sliderX, ui->sliderY,
             ui->labelPointX, ui->spinPointX, ui->labelPointY, ui->spinPointY}) {
        pointControl->setVisible(model.HasPoints());
    }
    ui->listPolygons->setContextMenuPolicy(model.HasSegments() ? Qt::ActionsContextMenu
                                                               : Qt::DefaultContextMenu);
    if (model.Help() != nullptr) {
        ui->labelHelp->setText(QString::fromLatin1(model.Help()));
    }
    if (kind != nullptr) {
        const auto range = [kind](QDoubleSpinBox* spin, int axis) {
            // Narrowing the range can pull the current value inside it, which emits valueChanged.
            // Unblocked, a mere change of kind would look like a coordinate typed by the user.
            const QSignalBlocker block(spin);
            spin->setRange(kind->lowest[axis], kind->highest[axis]);
            spin->setToolTip(QStringLiteral("The selected point's %1, %2 to %3")
                                 .arg(axis == 0 ? QStringLiteral("x") : QStringLiteral("y"))
                                 .arg(kind->lowest[axis])
                                 .arg(kind->highest[axis]));
        };
        range(ui->spinPointX, 0);
        range(ui->spinPointY, 1);
    }
    PlacePanel();
}

void Advaced::PlacePanel() {
    if (panel->CurrentMode() == GeneratorPanel::Mode::None) {
        // Gives the list its whole room back, which an earlier mode may have shortened.
        ui->listPolygons->setGeometry(kPiecesList);
        return;
    }
    const QSize need = panel->sizeHint();
    const int width = std::max(kPiecesList.width(), need.width());
    // With a panel 100 high the list gets 239 - 100 - 4 = 135, and the panel ends level with the
    // room's bottom. A panel higher than 187 leaves the list at its minimum of 48 and reaches
    // below the room.
    const int listHeight = std::max(48, kPiecesList.height() - need.height() - kPanelGap);
    ui->listPolygons->setGeometry(kPiecesList.left(), kPiecesList.top(), width, listHeight);
    panel->setGeometry(kPiecesList.left(), kPiecesList.top() + listHeight + kPanelGap, width,
                       need.height());
    FitFormTexts(*this);
}

// Returns a working copy, empty when there is no frame. Changes to it reach the frame only when
// EditGenerator copies them back.
CustomModel Advaced::EditedModel() const {
    CustomModel model;
    if (const AdvancedFrame* frame = GetParentFrame()) {
        model.points.Copy(frame->editPoints);
        model.flags.Copy(frame->editFlags);
    }
    return model;
}

// The axis indexes the kind's bounds: 0 for x, 1 for y. Without a known kind, ModelCoordinate is
// called without bounds.
float Advaced::Coordinate(double value, int axis) const {
    const AdvancedFrame* frame = GetParentFrame();
    const EditorKind* kind = frame != nullptr ? FindEditorKind(frame->typeKey) : nullptr;
    return kind != nullptr ? ModelCoordinate(value, kind->lowest[axis], kind->highest[axis])
                           : ModelCoordinate(value);
}

PreviewFit Advaced::DepthZeroFit() const {
    // The held fit comes first: a fit worked out anew from the moving point could change scale
    // under the mouse, and the same position would then mean another model coordinate.
    if (dragFit) {
        return *dragFit;
    }
    const AdvancedFrame* frame = GetParentFrame();
    const EditorKind* kind = frame != nullptr ? FindEditorKind(frame->typeKey) : nullptr;
    return kind != nullptr ? FitPreview(*kind, EditedModel(), 0) : PreviewFit{};
}

void Advaced::SelectSegment(int segment) {
    AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr) {
        return;
    }
    const int segments = std::max(0, frame->editPoints.GetSize() - 1);
    // An index outside the model's segments clears the selection to -1. With 5 points, 0 to 3 are
    // accepted.
    frame->selectedSegment = segment >= 0 && segment < segments ? segment : -1;
    PanelOf(frame).ShowControls(*panel, EditedModel(), frame->selectedSegment);
}

// The edit works on a copy, so when it returns nothing the frame keeps its model, selection and
// history, even if the copy was partly changed.
bool Advaced::EditGenerator(const std::function<std::optional<QString>(CustomModel&)>& edit,
                            const std::function<void(const CustomModel&)>& select) {
    AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr) {
        return false;
    }
    CustomModel model = EditedModel();
    const std::optional<QString> step = edit(model);
    if (!step) {
        return false;
    }
    frame->editPoints.Copy(model.points);
    frame->editFlags.Copy(model.flags);
    // Must be cleared before Refresh, because rebuilding the rows while the model is marked as
    // reset loads the kind's default over the edit.
    frame->resetModel = 0;
    if (select) {
        // The selection moves after the frame has the new points, so that new indices are valid,
        // and before Refresh, so that the controls show it. Recording comes last, when model and
        // selection both stand as the step should leave them.
        select(model);
    }
    Refresh();
    frame->Record(*step);
    return true;
}

namespace {

// The step that adds point `added`, or nothing where none was added.
std::optional<QString> AddedStep(int added) {
    // Indices count from 0 and names from 1, so index 2 gives "Add Point 3". A negative index
    // gives no step, which makes EditGenerator drop the edit.
    return added >= 0 ? std::optional(QStringLiteral("Add Point %1").arg(added + 1)) : std::nullopt;
}

} // namespace

bool Advaced::EditSegments(const std::function<std::optional<QString>(CustomModel&)>& edit,
                           const std::function<void(const CustomModel&)>& select) {
    // The check comes first, so for kinds without segments the edit is never called and the result
    // is false.
    return PanelOf(GetParentFrame()).HasSegments() && EditGenerator(edit, select);
}

void Advaced::AddPoint(int segment) {
    // Shared by the two lambdas: the edit stores the new index and the selection step reads it.
    // Capturing by reference works because EditGenerator calls both before it returns, and the
    // second only after a point was added.
    int added = -1;
    EditSegments(
        [&](CustomModel& model) { return AddedStep(added = InsertMidpoint(model, segment)); },
        [&](const CustomModel&) { SelectPoint(added); });
}

void Advaced::AddPointAt(int segment, QPoint position) {
    // Converted with the fit of the model before the insertion, the one whose preview the position
    // refers to.
    const QPointF at = DepthZeroFit().ToModel(QPointF(position));
    const ModelPoint point{Coordinate(at.x(), 0), Coordinate(at.y(), 1), 1.0f};
    int added = -1;
    EditSegments(
        [&](CustomModel& model) { return AddedStep(added = InsertPoint(model, segment, point)); },
        [&](const CustomModel&) { SelectPoint(added); });
}

void Advaced::RemovePoint(int index) {
    EditSegments(
        [&](CustomModel& model) {
            // The leading :: picks the free function, since the plain name would find this method,
            // which takes only an index.
            return ::RemovePoint(model, index)
                       ? std::optional(QStringLiteral("Remove Point %1").arg(index + 1))
                       : std::nullopt;
        },
        [&](const CustomModel& model) {
            // The point that took its place is selected, or the one before where that is the
            // last.
            const int last = model.points.GetSize() - 1;
            // The model is already one point shorter here. From 5 points, last is now 3: removing
            // index 2 selects 2, the point that moved up, and removing index 3 selects 2, the one
            // before the end.
            SelectPoint(index < last ? index : index - 1);
            AdvancedFrame* frame = GetParentFrame();
            // The highest segment index is one below the last point's. A selection of -1 stays -1.
            frame->selectedSegment = std::min(frame->selectedSegment, last - 1);
        });
}

void Advaced::EditSelectedSegment(int edit) {
    const AdvancedFrame* frame = GetParentFrame();
    const int segment = frame != nullptr ? frame->selectedSegment : -1;
    const auto what = static_cast<SegmentEdit>(edit);
    const bool edited = EditSegments([&](CustomModel& model) -> std::optional<QString> {
        if (!EditSegment(model, segment, what)) {
            return std::nullopt;
        }
        // Named after the edit, so the name is made from the segment's new state.
        return SegmentEditName(model, segment, what);
    });
    // An action's check mark, which Qt turned over, goes back to the segment's state.
    if (!edited && frame != nullptr && PanelOf(frame).HasSegments()) {
        Refresh();
    }
}

// Without a frame EditGenerator returns before Resize is called. A Resize that gives no step
// leaves the grid and the history alone.
void Advaced::SetGridSize(int columns, int rows) {
    const ModelPanel& model = PanelOf(GetParentFrame());
    EditGenerator([&](CustomModel& edited) { return model.Resize(edited, columns, rows); });
}

void Advaced::ToggleCell(int cell) {
    // A cell is a row of the cells' list.
    const ModelPanel& model = PanelOf(GetParentFrame());
    EditGenerator([&](CustomModel& edited) { return model.ChooseRow(edited, cell); });
}

int Advaced::SegmentAt(QPoint position) const {
    const AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr || !PanelOf(frame).HasSegments() ||
        !QRect(QPoint(kDepthZeroBox.left, kDepthZeroBox.top),
               QPoint(kDepthZeroBox.right, kDepthZeroBox.bottom))
             .contains(position)) {
        return -1;
    }
    const PreviewFit fit = DepthZeroFit();
    const QPointF p(position);
    int nearest = -1;
    // Starting at the reach rather than at infinity means that a segment farther away is never
    // taken.
    double nearestDistance = kMarkerReach;
    for (int i = 0; i + 1 < frame->editPoints.GetSize(); ++i) {
        const QPointF a = fit.ToForm(frame->editPoints[i].x, frame->editPoints[i].y);
        const QPointF b = fit.ToForm(frame->editPoints[i + 1].x, frame->editPoints[i + 1].y);
        const QPointF d = b - a;
        const double length2 = QPointF::dotProduct(d, d);
        // Projects the position onto the segment and keeps the result between its ends. For a =
        // (0,0), b = (10,0) and p = (14,3), 140 / 100 is cut to 1, so the closest point is b and
        // the distance 5. Where both ends coincide, 0 avoids dividing by zero and measures to a.
        const double t =
            length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
        const QPointF closest = a + d * t;
        const double distance = std::hypot(p.x() - closest.x(), p.y() - closest.y());
        // Equality accepts a distance of exactly the reach and lets the later segment win a tie,
        // as at a point two segments share.
        if (distance <= nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

int Advaced::CellAt(QPoint position) const {
    const AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr) {
        return -1;
    }
    // The shift is in form pixels, half a pixel right and up, and so must come before the
    // conversion to model coordinates: (100, 80) is looked up as (100.5, 79.5).
    return PanelOf(frame).CellAt(EditedModel(),
                                 DepthZeroFit().ToModel(QPointF(position) + QPointF(0.5, -0.5)));
}
