/*
 * Edits a model by lists, sliders, spin boxes and the mouse, while the model itself, the selection
 * and the steps stay in the surrounding AdvancedFrame. An input changes the frame's points or
 * flags, Refresh then rebuilds the controls from them and repaints, and the step is recorded last;
 * during a drag the refresh runs at every move and the record waits for the release. Controls are
 * filled with their signals blocked, so that showing a value is not taken for an edit. The first
 * fill waits until the form is shown or drawn, when it has its frame.
 */
#include "editor/model_form.h"

#include "editor/advanced_frame.h"
#include "editor/editor_kinds.h"
#include "editor/generator_panel.h"
#include "editor/model_form_rules.h"
#include "editor/model_previews.h"
#include "platform/qt_dc.h"
#include "shell/form_fit.h"
#include "shell/fractal_window.h"
#include "shell/text_number.h"
#include "ui_model_form.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSwatchSide = 8;

// Points are numbered from 1 for the user and from 0 in the code. The row gives whole numbers; the
// stored coordinates keep their decimals and go to the spin boxes.
QString PointRow(int index, const ModelPoint& p) {
    return QStringLiteral("%1  x=%2  y=%3")
        .arg(index + 1)
        .arg(TruncToDevice(p.x))
        .arg(TruncToDevice(p.y));
}

// A row's swatch: a small square filled where its piece is kept, outlined where it is cut.
QIcon PieceSwatch(bool kept) {
    // Made on the first call, since a QPixmap needs the running application, and shared by all
    // rows afterwards. The cut swatch stands first, to match the index below.
    static const QIcon swatches[2] = {[] {
                                          QPixmap pixmap(kSwatchSide, kSwatchSide);
                                          pixmap.fill(Qt::transparent);
                                          QPainter painter(&pixmap);
                                          painter.setPen(Qt::black);
                                          // A one-pixel pen covers one pixel more than the
                                          // rectangle's width and height, so 7 fills the pixmap's
                                          // 8; with 8 the right and bottom edges would fall
                                          // outside.
                                          painter.drawRect(0, 0, kSwatchSide - 1, kSwatchSide - 1);
                                          return QIcon(pixmap);
                                      }(),
                                      [] {
                                          QPixmap pixmap(kSwatchSide, kSwatchSide);
                                          pixmap.fill(Qt::black);
                                          return QIcon(pixmap);
                                      }()};
    return swatches[kept ? 1 : 0];
}

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// Typing in one of the line's fields merges into one step per field.
constexpr int kLineFieldMergeId = 100;
} // namespace

// Connects the controls but reads no model: MakeAdvancedFrame makes the form without a parent, so
// there is no frame to ask yet.
Advaced::Advaced(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::ModelForm>()) {
    ui->setupUi(this);
    ui->listPolygons->setIconSize(QSize(kSwatchSide, kSwatchSide));
    FitFormTexts(*this);
    // Only what the user does counts: filling the rows or putting the sliders on a point selects
    // and moves nothing.
    connect(ui->comboPoints, &QComboBox::activated, this, [this] { OnSelchangePointCombo(); });
    connect(ui->listPoints, &QListWidget::itemSelectionChanged, this,
            &Advaced::OnSelchangePointList);
    connect(ui->listPolygons, &QListWidget::itemSelectionChanged, this,
            &Advaced::OnSelchangePolygonList);
    connect(ui->sliderX, &QSlider::valueChanged, this, &Advaced::OnSliderMoved);
    connect(ui->sliderY, &QSlider::valueChanged, this, &Advaced::OnSliderMoved);
    // A whole drag of a slider is one step.
    for (QSlider* slider : {ui->sliderX, ui->sliderY}) {
        connect(slider, &QSlider::sliderReleased, this, [this] {
            if (const AdvancedFrame* frame = GetParentFrame()) {
                RecordMove(frame->selectedPoint);
            }
        });
    }
    connect(ui->spinPointX, &QDoubleSpinBox::valueChanged, this, [this] { OnSpinChanged(true); });
    connect(ui->spinPointY, &QDoubleSpinBox::valueChanged, this, [this] { OnSpinChanged(false); });
    connect(ui->buttonReset, &QPushButton::clicked, this, &Advaced::OnResetModel);
    connect(ui->buttonPreviewNew, &QPushButton::clicked, this, [this] { OnPreviewNew(); });
    // Typing a line is an edit of what the editor saves.
    const std::array<QLineEdit*, 4> fields = {ui->editStartX, ui->editStartY, ui->editEndX,
                                              ui->editEndY};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // textEdited is sent for typing and not for setText, so ShowLine and ShowLineTexts record
        // nothing. The fields merge under ids 100 to 103, which keeps an edit of one field apart
        // from an edit of the next.
        connect(fields[i], &QLineEdit::textEdited, this, [this, i] {
            if (AdvancedFrame* frame = GetParentFrame()) {
                frame->Record(QStringLiteral("Edit Line"), kLineFieldMergeId + static_cast<int>(i));
            }
        });
    }
    // Without tracking, move events come only while a button is held, and the open hand over a
    // marker would not appear.
    setMouseTracking(true);

    ConnectPanel();
}

// Stands here, where Ui::ModelForm is a complete type, as its unique_ptr needs in order to delete
// it.
Advaced::~Advaced() = default;

// Climbs the parents because the frame need not be the direct one. A form outside a frame gets
// nullptr, and the handlers then do nothing.
AdvancedFrame* Advaced::GetParentFrame() const {
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<AdvancedFrame*>(w)) {
            return frame;
        }
    }
    return nullptr;
}

void Advaced::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FitFormTexts(*this);
        // A font change can arrive before there is a panel to place.
        if (panel != nullptr) {
            PlacePanel();
        }
    }
}

void Advaced::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing fills the form; hiding and showing it again leaves the user's state
    // alone.
    if (!filled) {
        // The font in use is known for sure once the form is shown.
        FitFormTexts(*this);
        FillForm();
        // The sliders stand on the selected point from the start (point 1 while none that moves
        // is selected), so that no later refresh makes their thumbs jump.
        SyncSliders();
        SyncSpins();
        ShowDimension();
        // Comes last, when a fill with resetModel at 1 has already put the default points, flags
        // and line in place.
        if (AdvancedFrame* frame = GetParentFrame()) {
            frame->Settle();
        }
    }
}

// Sets the sliders' ranges from the kind's limits and then refills the lists. A kind without an
// editor row gets the range 0 to 100 and no lists.
void Advaced::FillForm() {
    filled = true;
    const AdvancedFrame* frame = GetParentFrame();
    const EditorKind* kind = frame != nullptr ? FindEditorKind(frame->typeKey) : nullptr;
    {
        // The vertical slider reads 100 - y, so that its top is the largest y.
        const QSignalBlocker blockY(ui->sliderY);
        const QSignalBlocker blockX(ui->sliderX);
        const float lowest[2] = {kind != nullptr ? kind->lowest[0] : 0.0f,
                                 kind != nullptr ? kind->lowest[1] : 0.0f};
        const float highest[2] = {kind != nullptr ? kind->highest[0] : 100.0f,
                                  kind != nullptr ? kind->highest[1] : 100.0f};
        // The limits swap places with the sign: for y from -100 to 100 the slider runs from 0 to
        // 200, where 0 stands for y = 100 and 200 for y = -100.
        ui->sliderY->setRange(TruncToDevice(100.0f - highest[1]),
                              TruncToDevice(100.0f - lowest[1]));
        ui->sliderX->setRange(TruncToDevice(lowest[0]), TruncToDevice(highest[0]));
    }
    if (kind != nullptr) {
        FillModelControls(*kind);
    }
}

// Rebuilds the rows from the frame's model and puts the selection back, since clearing the lists
// loses it. The default model, where one is due, is loaded before any row is made.
void Advaced::FillModelControls(const EditorKind& kind) {
    AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr) {
        return;
    }
    const QSignalBlocker blockCombo(ui->comboPoints);
    const QSignalBlocker blockPoints(ui->listPoints);
    // This blocker matters most: for a model without segments a selected row is itself an edit, so
    // a refill that sent signals would change the model it shows.
    const QSignalBlocker blockPolygons(ui->listPolygons);
    ui->comboPoints->clear();
    ui->listPoints->clear();
    ui->listPolygons->clear();

    // While resetModel is 1 the frame's model is not the user's own, and a fill overwrites it and
    // the line with the kind's defaults. The first edit sets it to 0.
    if (frame->resetModel == 1) {
        CustomModel model;
        // The kind's pointer needs no check, as FindEditorKind returns only rows that have one.
        kind.kind->loadDefaultModel(model);
        SetDefaultLine();
        frame->editPoints.Copy(model.points);
        frame->editFlags.Copy(model.flags);
    }
    const PointList& points = frame->editPoints;
    const int n = points.GetSize();
    for (int i = 0; i < n - 1; ++i) {
        ui->comboPoints->addItem(PointRow(i, points[i]));
    }
    // A combo box selects the first item added to it when empty, so the choice is cleared after
    // the filling and not before.
    ui->comboPoints->setCurrentIndex(-1);
    const ModelPanel& model = PanelOf(frame);
    const CustomModel edited = EditedModel();
    ui->listPolygons->addItems(model.Rows(edited, kind.polygonRows));
    // Each row's swatch shows whether its piece is kept, filled as the figure is, or outlined
    // where it is cut; the row's words stay as they are (the eight kinds' say what a click does).
    for (int row = 0; row < ui->listPolygons->count(); ++row) {
        QListWidgetItem* item = ui->listPolygons->item(row);
        const bool kept = model.RowKept(edited, row);
        item->setIcon(PieceSwatch(kept));
        item->setData(Qt::UserRole, kept);
        item->setToolTip(kept ? QStringLiteral("kept") : QStringLiteral("cut"));
    }
    if (model.HasSegments()) {
        // The selected segment stays selected across the rows' refill.
        const int segments = ui->listPolygons->count();
        // A selection that no longer exists is dropped: with three rows left, segment index 3
        // becomes -1, while 2 stays.
        frame->selectedSegment = frame->selectedSegment < segments ? frame->selectedSegment : -1;
        if (frame->selectedSegment >= 0) {
            ui->listPolygons->setCurrentRow(frame->selectedSegment);
        }
    }
    model.ShowControls(*panel, EditedModel(), frame->selectedSegment);
    const int listed = kind.listsLastPoint ? n : n - 1;
    for (int i = 0; i < listed; ++i) {
        ui->listPoints->addItem(PointRow(i, points[i]));
    }
    // A point chosen to move (point 1 never moves) stays selected in both across the refill.
    const int selected = frame->selectedPoint;
    // Index 0 is left out, and a point past the end of the combo or the list is not selected
    // there.
    if (selected >= 1) {
        ui->comboPoints->setCurrentIndex(selected < ui->comboPoints->count() ? selected : -1);
        if (selected < ui->listPoints->count()) {
            ui->listPoints->setCurrentRow(selected);
        }
    }
}

void Advaced::SetDefaultLine() {
    AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr) {
        return;
    }
    const FractalKind* kind = FindKindByKey(frame->typeKey);
    ShowLine(kind != nullptr ? kind->editorLine : Line{});
}

// Puts the sliders on the selected point. They hold whole numbers only, so without the blockers a
// point at x = 33.33 would be written back without its decimals just by being shown. An index with
// no point leaves the sliders where they are.
void Advaced::SyncSliders() {
    const AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr || frame->selectedPoint < 0 ||
        frame->selectedPoint >= frame->editPoints.GetSize()) {
        return;
    }
    const ModelPoint& p = frame->editPoints[frame->selectedPoint];
    const QSignalBlocker blockY(ui->sliderY);
    const QSignalBlocker blockX(ui->sliderX);
    ui->sliderY->setValue(TruncToDevice(100.0 - p.y));
    ui->sliderX->setValue(TruncToDevice(p.x));
}

// The common path for a choice made in the combo, the list or on a marker. It changes the
// selection but not the model, so it records no step; a negative index, such as the combo's for no
// choice, is ignored.
void Advaced::SelectPoint(int index) {
    AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr || index < 0) {
        return;
    }
    // Set first, because the syncing below reads the selection from the frame.
    frame->selectedPoint = index;
    ui->labelPointNumber->setText(QString::number(index + 1));
    // One selection everywhere: the combo, the list and the filled marker show the same point.
    {
        const QSignalBlocker blockCombo(ui->comboPoints);
        const QSignalBlocker blockList(ui->listPoints);
        // The combo lists all points but the last, which it shows as none.
        ui->comboPoints->setCurrentIndex(index < ui->comboPoints->count() ? index : -1);
        if (index < ui->listPoints->count()) {
            ui->listPoints->setCurrentRow(index);
        }
    }
    update();
    // A line generator's point selects the segment that starts at it (the last point, the last
    // segment), so that the segment keys act after the point.
    if (PanelOf(frame).HasSegments() && frame->editPoints.GetSize() > 1) {
        // Four points have three segments, so point index 3 gives min(3, 2) = 2, the last segment,
        // and point index 1 gives segment 1.
        SelectSegment(std::min(index, frame->editPoints.GetSize() - 2));
    }
    SyncSliders();
    SyncSpins();
}

void Advaced::OnSelchangePointCombo() {
    SelectPoint(ui->comboPoints->currentIndex());
}

void Advaced::OnSelchangePointList() {
    const QList<QListWidgetItem*> selected = ui->listPoints->selectedItems();
    if (!selected.isEmpty()) {
        SelectPoint(ui->listPoints->row(selected.front()));
    }
}

// The sliders, the spin boxes and the mouse all move a point through here. A coordinate not given
// keeps its exact value. It neither refreshes nor records, which lets a drag refresh often and
// record once; on false the callers do neither.
bool Advaced::MovePoint(int index, std::optional<float> x, std::optional<float> y) {
    AdvancedFrame* frame = GetParentFrame();
    // Point 1 never moves.
    if (frame == nullptr || index <= 0 || index >= frame->editPoints.GetSize()) {
        return false;
    }
    if (PanelOf(frame).PointStaysPut(EditedModel(), index)) {
        return false;
    }
    ModelPoint point = frame->editPoints[index];
    point.x = x.value_or(point.x);
    point.y = y.value_or(point.y);
    point.w = 1.0f;
    const FractalKind* kind = FindKindByKey(frame->typeKey);
    // The kind's pinned point slides along y = 0 only: moved to (80, 12) it lands on (80, 0), and
    // where the preview line follows it, that line's end goes to x = 80.
    if (kind != nullptr && kind->pinnedPoint == index) {
        point.y = 0.0f;
        if (kind->previewLine.followsPinnedPoint) {
            frame->previewEndX = point.x;
        }
    }
    frame->editPoints.SetAt(index, point);
    // Must be cleared before the caller's Refresh, whose fill would otherwise load the default
    // model over the move.
    frame->resetModel = 0;
    return true;
}

// Records the model as it stands, so it is called after the point has moved: index 2 gives "Move
// Point 3".
void Advaced::RecordMove(int index) {
    if (AdvancedFrame* frame = GetParentFrame()) {
        frame->Record(QStringLiteral("Move Point %1").arg(index + 1));
    }
}

// Each slider moves its own coordinate: the other keeps its exact value.
void Advaced::OnSliderMoved() {
    AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr) {
        return;
    }
    const int index = frame->selectedPoint;
    const QObject* from = sender();
    // Each test is against the other slider, so a call that comes from neither takes both values.
    const bool moveX = from != ui->sliderY;
    const bool moveY = from != ui->sliderX;
    const std::optional<float> x =
        moveX ? std::optional(static_cast<float>(ui->sliderX->value())) : std::nullopt;
    const std::optional<float> y =
        moveY ? std::optional(static_cast<float>(100 - ui->sliderY->value())) : std::nullopt;
    if (!MovePoint(index, x, y)) {
        return;
    }
    Refresh();
    // A slider dragged is recorded once, when it is let go.
    if (!ui->sliderX->isSliderDown() && !ui->sliderY->isSliderDown()) {
        RecordMove(index);
    }
}

// The box that was not touched passes nothing, so its coordinate is not rewritten from a displayed
// value. Axis 0 is x and axis 1 is y, as in the kind's lowest and highest.
void Advaced::OnSpinChanged(bool xAxis) {
    const AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr) {
        return;
    }
    const int index = frame->selectedPoint;
    const QDoubleSpinBox* spin = xAxis ? ui->spinPointX : ui->spinPointY;
    const float value = Coordinate(spin->value(), xAxis ? 0 : 1);
    if (MovePoint(index, xAxis ? std::optional(value) : std::nullopt,
                  xAxis ? std::nullopt : std::optional(value))) {
        Refresh();
        RecordMove(index);
    }
}

// Replaces points and flags together, as one step. The frame is used unchecked, because
// OnResetModel and PasteModel have already found a kind through it. The copy comes before Refresh,
// which reads the frame, and the record comes last.
void Advaced::PutModel(const CustomModel& model, const QString& step) {
    AdvancedFrame* frame = GetParentFrame();
    frame->editPoints.Copy(model.points);
    frame->editFlags.Copy(model.flags);
    frame->resetModel = 0;
    Refresh();
    frame->Record(step);
}

// Loads the defaults itself instead of setting resetModel, which makes the reset a recorded step
// and leaves the typed line as it is.
void Advaced::OnResetModel() {
    AdvancedFrame* frame = GetParentFrame();
    const FractalKind* kind = frame != nullptr ? FindKindByKey(frame->typeKey) : nullptr;
    if (kind == nullptr) {
        return;
    }
    CustomModel model;
    kind->loadDefaultModel(model);
    // Moving a pinned point may have shifted this end. It is put back before PutModel, which
    // repaints and records.
    frame->previewEndX = kind->previewLine.endX;
    PutModel(model, QStringLiteral("Reset Model"));
}

// A null model stands for the kind's default one.
void Advaced::PasteModel(const CustomModel* model) {
    AdvancedFrame* frame = GetParentFrame();
    const FractalKind* kind = frame != nullptr ? FindKindByKey(frame->typeKey) : nullptr;
    if (kind == nullptr) {
        return;
    }
    CustomModel pasted;
    if (model != nullptr) {
        pasted = *model;
    } else {
        kind->loadDefaultModel(pasted);
    }
    PutModel(pasted, QStringLiteral("Paste Model"));
}

// Shows the selected point and opens only the boxes that can move it: none for point 1 or one that
// stays put, and x alone for the pinned point. Without a point both are disabled and keep their
// last numbers.
void Advaced::SyncSpins() {
    const AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr) {
        return;
    }
    const int index = frame->selectedPoint;
    const bool exists = index >= 0 && index < frame->editPoints.GetSize();
    const FractalKind* kind = FindKindByKey(frame->typeKey);
    const ModelPanel& model = PanelOf(frame);
    const bool pinned = kind != nullptr && kind->pinnedPoint == index;
    const bool fixed = model.PointStaysPut(EditedModel(), index);
    // A value set here would otherwise count as typed, and would move and record the point again.
    const QSignalBlocker blockX(ui->spinPointX);
    const QSignalBlocker blockY(ui->spinPointY);
    ui->spinPointX->setEnabled(exists && index > 0 && !fixed);
    ui->spinPointY->setEnabled(exists && index > 0 && !pinned && !fixed);
    // Where no point moves (a grid's square), the sliders have nothing to do.
    ui->sliderX->setEnabled(model.SlidersMove());
    ui->sliderY->setEnabled(model.SlidersMove());
    if (exists) {
        ui->spinPointX->setValue(frame->editPoints[index].x);
        ui->spinPointY->setValue(frame->editPoints[index].y);
    }
}

// Computes the dimension from the model as edited, so it is called again after each change. A kind
// that gives no construction clears the label.
void Advaced::ShowDimension() {
    const AdvancedFrame* frame = GetParentFrame();
    const FractalKind* kind = frame != nullptr ? FindKindByKey(frame->typeKey) : nullptr;
    if (kind == nullptr || kind->levelOf == nullptr) {
        ui->labelDimension->clear();
        return;
    }
    const Construction level = kind->levelOf(EditedModel());
    // A self-affine figure (a grid of other columns than rows) has no similarity dimension: its
    // box-counting dimension stands in for it.
    if (IsSelfAffine(level)) {
        const std::optional<double> box = SelfAffineDimension(level);
        ui->labelDimension->setText(
            box ? QStringLiteral("Dimenzija: %1 (Bedford-McMullen, box-counting)")
                      .arg(*box, 0, 'f', 3)
                : QStringLiteral("Dimenzija: none, nothing is kept"));
        return;
    }
    // The value is absent where no dimension can be given, and the reason is shown in its place.
    // Three decimals are kept: log 4 / log 3 = 1.26186 reads 1.262.
    const ModelDimension dimension = DimensionOf(PiecesOf(level));
    ui->labelDimension->setText(
        dimension.value
            ? QStringLiteral("Dimenzija: %1").arg(*dimension.value, 0, 'f', 3)
            : QStringLiteral("Dimenzija: none, %1").arg(QString::fromStdString(dimension.reason)));
}

int Advaced::DraggableMarkerAt(QPoint position) const {
    const AdvancedFrame* frame = GetParentFrame();
    const EditorKind* kind = frame != nullptr ? FindEditorKind(frame->typeKey) : nullptr;
    if (kind == nullptr) {
        return -1;
    }
    // The last markers of points that stay put (a line generator's last point, like the first)
    // are not taken.
    const CustomModel model = EditedModel();
    int count = std::min(kind->markerCount, frame->editPoints.GetSize());
    // Takes away from the end only. A line generator with four points has its last one fixed, so
    // the count falls from 4 to 3 and points 1 and 2 by index can be taken; where no point moves
    // it falls to 0.
    while (count > 0 && PanelOf(frame).PointStaysPut(model, count - 1)) {
        --count;
    }
    const PreviewFit fit = DepthZeroFit();
    // Measured in form pixels and not in model units, so a marker is as easy to hit at any preview
    // scale.
    const auto distance = [&](int i) {
        const ModelPoint& p = frame->editPoints[i];
        const QPointF at = fit.ToForm(p.x, p.y);
        return std::hypot(position.x() - at.x(), position.y() - at.y());
    };
    // Where markers lie on one another, the selected point's is taken first; otherwise the
    // nearest, the lower number of equally near ones.
    const int selected = frame->selectedPoint;
    if (selected >= 1 && selected < count && distance(selected) <= kMarkerReach) {
        return selected;
    }
    int nearest = -1;
    // Starts at 1, as the point at index 0 never moves.
    for (int i = 1; i < count; ++i) {
        if (distance(i) <= kMarkerReach && (nearest < 0 || distance(i) < distance(nearest))) {
            nearest = i;
        }
    }
    return nearest;
}

// A marker goes before the cell beneath it, and whatever hits neither goes to the base class. Only
// the left button starts a drag.
void Advaced::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const int marker = event->button() == Qt::LeftButton ? DraggableMarkerAt(position) : -1;
    if (marker < 0) {
        const int cell = event->button() == Qt::LeftButton ? CellAt(position) : -1;
        if (cell >= 0) {
            ToggleCell(cell);
            return;
        }
        QWidget::mousePressEvent(event);
        return;
    }
    // Keeps the fit from the moment of the press for the whole drag. A fit that followed the model
    // would change scale under the mouse with each move.
    dragFit = DepthZeroFit();
    draggedPoint = marker;
    SelectPoint(marker);
    SyncSpins();
    setCursor(Qt::ClosedHandCursor);
}

void Advaced::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    // With no drag under way the move only sets the cursor: an open hand over a marker that can be
    // taken.
    if (draggedPoint < 0) {
        if (DraggableMarkerAt(position) >= 0) {
            setCursor(Qt::OpenHandCursor);
        } else {
            unsetCursor();
        }
        QWidget::mouseMoveEvent(event);
        return;
    }
    const AdvancedFrame* frame = GetParentFrame();
    const EditorKind* kind = frame != nullptr ? FindEditorKind(frame->typeKey) : nullptr;
    if (kind == nullptr) {
        return;
    }
    // The point follows the mouse within the depth-0 box.
    const double x = std::clamp(position.x(), kDepthZeroBox.left, kDepthZeroBox.right);
    const double y = std::clamp(position.y(), kDepthZeroBox.top, kDepthZeroBox.bottom);
    const QPointF at = DepthZeroFit().ToModel(QPointF(x, y));
    if (MovePoint(draggedPoint, Coordinate(at.x(), 0), Coordinate(at.y(), 1))) {
        // Shows the move without recording it; the release records the drag as one step.
        Refresh();
    }
}

void Advaced::mouseReleaseEvent(QMouseEvent* event) {
    if (draggedPoint < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Comes before the reset below, as the step's name needs the point's index.
    RecordMove(draggedPoint);
    draggedPoint = -1;
    // Let go, the preview fits its box to the model again.
    dragFit.reset();
    repaint();
    setCursor(Qt::OpenHandCursor);
}

// Adds a point where a segment is hit away from the markers, so that a double-click on a marker
// does not pile a second point onto it.
void Advaced::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const int segment = event->button() == Qt::LeftButton && DraggableMarkerAt(position) < 0
                            ? SegmentAt(position)
                            : -1;
    if (segment < 0) {
        // A grid's cell takes a second click of a double-click as a click of its own.
        const int cell = event->button() == Qt::LeftButton ? CellAt(position) : -1;
        if (cell >= 0) {
            ToggleCell(cell);
            return;
        }
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    AddPointAt(segment, position);
}

void Advaced::OnSelchangePolygonList() {
    AdvancedFrame* frame = GetParentFrame();
    const QList<QListWidgetItem*> selected = ui->listPolygons->selectedItems();
    if (frame == nullptr || selected.isEmpty()) {
        return;
    }
    const int index = ui->listPolygons->row(selected.front());
    const ModelPanel& model = PanelOf(frame);
    // For a model with segments a row only selects, and the panel's actions do the editing. For
    // the others, choosing the row is the edit.
    if (model.HasSegments()) {
        SelectSegment(index);
        return;
    }
    EditGenerator([&](CustomModel& edited) { return model.ChooseRow(edited, index); });
}

// The fill goes first: it may replace the frame's points, and it sets the slider ranges that would
// otherwise clamp the values SyncSliders puts in. The repaint is immediate, so a drag shows each
// move.
void Advaced::Refresh() {
    FillForm();
    SyncSliders();
    SyncSpins();
    ShowDimension();
    repaint();
}

// The texts exactly as typed, even where they are no number yet, in the order ShowLineTexts takes
// them: start x, start y, end x, end y.
std::array<QString, 4> Advaced::LineTexts() const {
    return {ui->editStartX->text(), ui->editStartY->text(), ui->editEndX->text(),
            ui->editEndY->text()};
}

void Advaced::ShowLineTexts(const std::array<QString, 4>& texts) {
    const std::array<QLineEdit*, 4> fields = {ui->editStartX, ui->editStartY, ui->editEndX,
                                              ui->editEndY};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Setting a text moves the cursor to its end and clears the field's own undo, so a field
        // that already shows the right text is left alone.
        if (fields[i]->text() != texts[i]) {
            fields[i]->setText(texts[i]);
        }
    }
}

// Drops the note about clamped values; OnPreviewNew uses ReadLine to keep it.
Line Advaced::TypedLine() const {
    return ReadLine().line;
}

TypedLineRead Advaced::ReadLine() const {
    return ReadTypedLine(
        {Text(ui->editStartX), Text(ui->editStartY), Text(ui->editEndX), Text(ui->editEndY)});
}

void Advaced::ShowLine(const Line& line) {
    ui->editStartX->setText(QString::number(line.startX));
    ui->editStartY->setText(QString::number(line.startY));
    ui->editEndX->setText(QString::number(line.endX));
    ui->editEndY->setText(QString::number(line.endY));
}

// Opens a fractal window on the line as typed and the model as edited, and returns nullptr where
// the form has no frame.
CChildFrame* Advaced::OnPreviewNew() {
    AdvancedFrame* editorFrame = GetParentFrame();
    if (editorFrame == nullptr) {
        return nullptr;
    }
    FractalWindowRequest request;
    const TypedLineRead typed = ReadLine();
    request.scene.line = typed.line;
    request.clampedNote = typed.clampedNote;
    // The window gets a model of its own, so editing on does not alter a figure already opened.
    CustomModel model;
    model.points.Copy(editorFrame->editPoints);
    model.flags.Copy(editorFrame->editFlags);
    request.scene.model = ShareModel(std::move(model));
    request.opener = this;
    // The window may outlive the editor, so the source holds a guarded pointer and gives an empty
    // key once the editor is gone. The key is read when asked for, not now.
    request.kindSource = [editor = QPointer<Advaced>(this)] {
        const AdvancedFrame* frame = editor ? editor->GetParentFrame() : nullptr;
        return frame != nullptr ? frame->typeKey : std::string();
    };
    return OpenFractalWindow(editorFrame->GetMDIFrame(), std::move(request));
}

void Advaced::OnDraw(CDC* pDC) {
    AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr || pDC == nullptr) {
        return;
    }
    // Drawing can come before the form has been shown, and the previews need the model that the
    // fill loads.
    if (!filled) {
        FillForm();
    }
    DrawPreviews(*pDC, *frame, width(), height());
}

void Advaced::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Declared after the painter it draws with, so it is destroyed first, while the painter still
    // exists.
    QPainterDC dc(painter);
    OnDraw(&dc);
}

// Gives nullptr where the frame holds no form or one of another class.
Advaced* AdvancedFrame::Form() const {
    return qobject_cast<Advaced*>(ScrollingForm());
}

// The form finds its frame through its parents, so it can edit only once the frame has taken it
// in.
AdvancedFrame* MakeAdvancedFrame() {
    auto* frame = new AdvancedFrame;
    frame->SetScrollingForm(new Advaced);
    return frame;
}
