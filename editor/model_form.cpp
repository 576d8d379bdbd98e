#include "model_form.h"

#include "advanced_frame.h"
#include "editor_kinds.h"
#include "form_fit.h"
#include "fractal_window.h"
#include "model_previews.h"
#include "qt_dc.h"
#include "text_number.h"
#include "ui_model_form.h"

#include <QPainter>
#include <QSignalBlocker>

namespace {

QString PointRow(int index, const ModelPoint& p) {
    return QStringLiteral("%1  x=%2  y=%3")
        .arg(index + 1)
        .arg(TruncToDevice(p.x))
        .arg(TruncToDevice(p.y));
}

QString PolygonRow(int index, int flag) {
    return QStringLiteral("%1. poligon  %2")
        .arg(index + 1)
        .arg(flag == 0 ? QStringLiteral("ostavi") : QStringLiteral("odsjeci"));
}

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

} // namespace

Advaced::Advaced(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::ModelForm>()) {
    ui->setupUi(this);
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
    connect(ui->buttonPreviewNew, &QPushButton::clicked, this, [this] { OnPreviewNew(); });
    // Typing a line is an edit of what the editor saves.
    for (QLineEdit* edit : {ui->editStartX, ui->editStartY, ui->editEndX, ui->editEndY}) {
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (AdvancedFrame* frame = GetParentFrame()) {
                frame->SetModified(true);
            }
        });
    }
}

Advaced::~Advaced() = default;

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
    }
}

void Advaced::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!filled) {
        // The font in use is known for sure once the form is shown.
        FitFormTexts(*this);
        FillForm();
    }
}

void Advaced::FillForm() {
    filled = true;
    {
        const QSignalBlocker blockY(ui->sliderY);
        const QSignalBlocker blockX(ui->sliderX);
        ui->sliderY->setRange(0, 100);
        ui->sliderX->setRange(0, 100);
    }
    const AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr) {
        return;
    }
    if (const EditorKind* kind = FindEditorKind(frame->typeKey)) {
        FillModelControls(*kind);
    }
}

void Advaced::FillModelControls(const EditorKind& kind) {
    AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr) {
        return;
    }
    const QSignalBlocker blockCombo(ui->comboPoints);
    const QSignalBlocker blockPoints(ui->listPoints);
    const QSignalBlocker blockPolygons(ui->listPolygons);
    ui->comboPoints->clear();
    ui->listPoints->clear();
    ui->listPolygons->clear();

    if (frame->resetModel == 1) {
        CustomModel model;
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
    ui->comboPoints->setCurrentIndex(-1);
    const int polygonRows = std::min(kind.polygonRows, frame->editFlags.GetSize());
    for (int i = 0; i < polygonRows; ++i) {
        ui->listPolygons->addItem(PolygonRow(i, frame->editFlags[i]));
    }
    const int listed = kind.listsLastPoint ? n : n - 1;
    for (int i = 0; i < listed; ++i) {
        ui->listPoints->addItem(PointRow(i, points[i]));
    }
}

void Advaced::SetDefaultLine() {
    AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr) {
        return;
    }
    const FractalKind* kind = FindKindByKey(frame->typeKey);
    const Line line = kind != nullptr ? kind->editorLine : Line{};
    frame->lineStartX = static_cast<float>(line.startX);
    frame->lineStartY = static_cast<float>(line.startY);
    frame->lineEndX = static_cast<float>(line.endX);
    frame->lineEndY = static_cast<float>(line.endY);
    const auto write = [](QLineEdit* edit, float value) {
        edit->setText(QString::number(TruncToDevice(value)));
    };
    write(ui->editStartX, frame->lineStartX);
    write(ui->editStartY, frame->lineStartY);
    write(ui->editEndX, frame->lineEndX);
    write(ui->editEndY, frame->lineEndY);
}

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

void Advaced::SelectPoint(int index) {
    AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr || index < 0) {
        return;
    }
    frame->selectedPoint = index;
    ui->labelPointNumber->setText(QString::number(index + 1));
    SyncSliders();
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

void Advaced::OnSliderMoved() {
    AdvancedFrame* frame = GetParentFrame();
    if (frame == nullptr) {
        return;
    }
    const int index = frame->selectedPoint;
    // Point 1 never moves.
    if (index <= 0 || index >= frame->editPoints.GetSize()) {
        return;
    }
    const float x = static_cast<float>(ui->sliderX->value());
    const float y = static_cast<float>(100 - ui->sliderY->value());
    const FractalKind* kind = FindKindByKey(frame->typeKey);
    if (kind != nullptr && kind->pinnedPoint == index) {
        frame->editPoints.SetAt(index, {x, 0.0f, 1.0f});
        if (kind->previewLine.followsPinnedPoint) {
            frame->previewEndX = x;
        }
    } else {
        frame->editPoints.SetAt(index, {x, y, 1.0f});
    }
    frame->resetModel = 0;
    frame->SetModified(true);
    Refresh();
}

void Advaced::OnSelchangePolygonList() {
    AdvancedFrame* frame = GetParentFrame();
    const QList<QListWidgetItem*> selected = ui->listPolygons->selectedItems();
    if (frame == nullptr || selected.isEmpty()) {
        return;
    }
    const int index = ui->listPolygons->row(selected.front());
    if (index < 0 || index >= frame->editFlags.GetSize()) {
        return;
    }
    frame->editFlags.SetAt(index, (frame->editFlags[index] + 1) % 2);
    frame->resetModel = 0;
    frame->SetModified(true);
    Refresh();
}

void Advaced::Refresh() {
    FillForm();
    repaint();
}

Line Advaced::TypedLine() const {
    return {AtoiSaturating(Text(ui->editStartX)), AtoiSaturating(Text(ui->editStartY)),
            AtoiSaturating(Text(ui->editEndX)), AtoiSaturating(Text(ui->editEndY))};
}

void Advaced::ShowLine(const Line& line) {
    ui->editStartX->setText(QString::number(line.startX));
    ui->editStartY->setText(QString::number(line.startY));
    ui->editEndX->setText(QString::number(line.endX));
    ui->editEndY->setText(QString::number(line.endY));
    if (AdvancedFrame* frame = GetParentFrame()) {
        frame->lineStartX = static_cast<float>(line.startX);
        frame->lineStartY = static_cast<float>(line.startY);
        frame->lineEndX = static_cast<float>(line.endX);
        frame->lineEndY = static_cast<float>(line.endY);
    }
}

CChildFrame* Advaced::OnPreviewNew() {
    AdvancedFrame* editorFrame = GetParentFrame();
    if (editorFrame == nullptr) {
        return nullptr;
    }
    FractalWindowRequest request;
    request.line = TypedLine();
    CustomModel model;
    model.points.Copy(editorFrame->editPoints);
    model.flags.Copy(editorFrame->editFlags);
    request.model = std::move(model);
    request.opener = this;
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
    if (!filled) {
        FillForm();
    }
    DrawPreviews(*pDC, *frame, width(), height());
}

void Advaced::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterDC dc(painter);
    OnDraw(&dc);
}
