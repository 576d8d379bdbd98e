/*
 * Collects the settings of an animation film and hands them out as an AnimationPlan and a frame
 * size. The motion box picks one of three stacked pages, while the size, frame rate and length
 * below them serve all three. Plan() reads the widgets afresh on each call, and both the length
 * line and the check on OK go through it, so what is shown, checked and later exported comes from
 * one reading. Only the morph model lives outside the widgets: UseMorphModel stores it and Plan()
 * passes it on.
 */
#include "app/animation_dialog.h"

#include "document/fractal_document.h"
#include "document/picture_export.h"
#include "fractals/drawing_budget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The order is shared by three things: the rows of the motion box, the pages added to the stack
// and the lookups by row. A kind added or moved here needs its page added at the same place in the
// constructor.
constexpr AnimationKind kKinds[] = {AnimationKind::Grow, AnimationKind::Flight,
                                    AnimationKind::Morph};
// Taken from the MP4 row, and applied to both sides before any file format is known.
constexpr int kMostFilmSide = RowOf(FileFormat::Mp4).mostSide;

// Seventeen significant digits bring a double back exactly when the text is parsed again, so a
// prefilled zoom or point loses nothing on its way through the line edit.
QString Number(double value) {
    return QString::number(value, 'g', 17);
}

// The point a view zoomed about stays where it is: p = zoom * p + offset.
std::optional<std::pair<double, double>> FixedPoint(const FractalView& view) {
    // At zoom 1 the view only shifts, so no single point stays put, and the division below would
    // be by zero. Otherwise, with zoom 4 and offset -300 the point is -300 / (1 - 4) = 100, and
    // indeed 4 * 100 - 300 = 100.
    if (view.zoom == 1.0) {
        return std::nullopt;
    }
    return std::pair{view.offsetX / (1.0 - view.zoom), view.offsetY / (1.0 - view.zoom)};
}

} // namespace

QString AnimationDialog::KindName(AnimationKind kind) {
    switch (kind) {
    case AnimationKind::Grow:
        return QStringLiteral("Rast");
    case AnimationKind::Flight:
        return QStringLiteral("Let");
    case AnimationKind::Morph:
        break;
    }
    return QStringLiteral("Preobrazba");
}

AnimationDialog::AnimationDialog(const FractalScene& shown, QSize windowSize, QWidget* parent)
    : QDialog(parent), scene(shown) {
    // The widgets are filled first and connected last: SayLength reads nearly all of them through
    // Plan(), so a signal sent while some are still unmade would use unset pointers.
    setWindowTitle(QStringLiteral("Export Animation"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    kind = new QComboBox;
    for (const AnimationKind each : kKinds) {
        kind->addItem(KindName(each));
    }
    top->addRow(QStringLiteral("&Motion:"), kind);
    layout->addLayout(top);

    pages = new QStackedWidget;
    // Growth: the levels and how long each is held.
    auto* grow = new QWidget;
    auto* growForm = new QFormLayout(grow);
    firstLevel = new QSpinBox;
    lastLevel = new QSpinBox;
    for (QSpinBox* level : {firstLevel, lastLevel}) {
        level->setRange(0, kDeepestLevel);
    }
    firstLevel->setValue(0);
    // A scene at depth 0 still gets a last level of 1, so that the film starts with two levels to
    // show.
    lastLevel->setValue(std::max(scene.depth, 1));
    holdSeconds = new QDoubleSpinBox;
    holdSeconds->setRange(0.1, 60.0);
    holdSeconds->setSingleStep(0.5);
    holdSeconds->setValue(1.0);
    holdSeconds->setSuffix(QStringLiteral(" s"));
    crossFade = new QCheckBox(QStringLiteral("C&ross-fade from each level to the next"));
    growForm->addRow(QStringLiteral("&First level:"), firstLevel);
    growForm->addRow(QStringLiteral("&Last level:"), lastLevel);
    growForm->addRow(QStringLiteral("&Each level held:"), holdSeconds);
    growForm->addRow(crossFade);
    pages->addWidget(grow);

    // Flight: to the window's view, or a zoom typed, about a point.
    auto* flight = new QWidget;
    auto* flightForm = new QFormLayout(flight);
    const std::optional<std::pair<double, double>> point = FixedPoint(scene.view);
    const Line& line = scene.line;
    // The window's own zoom is offered only when it magnifies. A view at zoom 0.5 has a fixed
    // point, which fills X and Y below, but its zoom field starts at 1e6.
    zoom = new QLineEdit(point && scene.view.zoom > 1.0 ? Number(scene.view.zoom)
                                                        : QStringLiteral("1e6"));
    // By default the line's start, where most figures begin.
    zoomX = new QLineEdit(Number(point ? point->first : line.startX));
    zoomY = new QLineEdit(Number(point ? point->second : line.startY));
    zoom->setObjectName(QStringLiteral("zoom"));
    flightForm->addRow(QStringLiteral("&Zoom to (1 to 1e12):"), zoom);
    flightForm->addRow(QStringLiteral("About canvas point &X:"), zoomX);
    flightForm->addRow(QStringLiteral("About canvas point &Y:"), zoomY);
    flightForm->addRow(new QLabel(point ? QStringLiteral("The window's view, flown into from "
                                                         "the whole picture.")
                                        : QStringLiteral("From the whole picture; depth follows "
                                                         "the zoom.")));
    pages->addWidget(flight);

    // Morph: into the model of another document of the same kind.
    auto* morph = new QWidget;
    auto* morphForm = new QFormLayout(morph);
    auto* choose = new QPushButton(QStringLiteral("&Into the model of..."));
    morphName = new QLabel(QStringLiteral("No model chosen"));
    morphName->setWordWrap(true);
    morphForm->addRow(choose, morphName);
    pages->addWidget(morph);
    layout->addWidget(pages);

    // The film.
    auto* film = new QFormLayout;
    width = new QSpinBox;
    height = new QSpinBox;
    for (QSpinBox* side : {width, height}) {
        // The range has to come before the value: a spin box clamps what it is given, and its
        // default maximum is 99.
        side->setRange(2, kMostFilmSide);
        side->setSuffix(QStringLiteral(" px"));
    }
    // Even, as MP4 and WebM take them.
    width->setValue(std::max(2, windowSize.width() / 2 * 2));
    height->setValue(std::max(2, windowSize.height() / 2 * 2));
    fps = new QSpinBox;
    fps->setRange(kLeastFps, kMostFps);
    fps->setValue(30);
    seconds = new QDoubleSpinBox;
    seconds->setRange(kLeastAnimationSeconds, kMostAnimationSeconds);
    seconds->setValue(5.0);
    seconds->setSuffix(QStringLiteral(" s"));
    length = new QLabel;
    film->addRow(QStringLiteral("&Width:"), width);
    film->addRow(QStringLiteral("&Height:"), height);
    film->addRow(QStringLiteral("Frames per &second:"), fps);
    film->addRow(QStringLiteral("Len&gth:"), seconds);
    film->addRow(length);
    layout->addLayout(film);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Goes to the override below, so OK closes the dialog only when the plan has no problem.
    connect(buttons, &QDialogButtonBox::accepted, this, &AnimationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(kind, &QComboBox::currentIndexChanged, this, &AnimationDialog::OnKindChanged);
    connect(choose, &QPushButton::clicked, this, &AnimationDialog::OnChooseMorphModel);
    for (QSpinBox* box : {firstLevel, lastLevel, fps}) {
        connect(box, &QSpinBox::valueChanged, this, &AnimationDialog::SayLength);
    }
    for (QDoubleSpinBox* box : {holdSeconds, seconds}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, &AnimationDialog::SayLength);
    }
    // Nothing was connected while the boxes were filled, so the first page, the length field's
    // state and the length line are set here.
    OnKindChanged();
}

void AnimationDialog::OnKindChanged() {
    pages->setCurrentIndex(kind->currentIndex());
    // A growth's length is its levels' holds.
    seconds->setEnabled(kKinds[kind->currentIndex()] != AnimationKind::Grow);
    SayLength();
}

void AnimationDialog::SayLength() {
    const AnimationPlan plan = Plan();
    if (plan.kind == AnimationKind::Grow) {
        // The length field is itself connected to SayLength, which would otherwise be entered
        // again from within this call.
        const QSignalBlocker quiet(seconds);
        // Only the field is clamped; the line below shows the plan's own length. The field keeps
        // this value when the motion changes, so a flight or morph chosen next starts from the
        // growth's length.
        seconds->setValue(std::clamp(plan.seconds, kLeastAnimationSeconds, kMostAnimationSeconds));
    }
    length->setText(QStringLiteral("%1 frames, %2 s").arg(FrameCount(plan)).arg(plan.seconds));
}

void AnimationDialog::OnChooseMorphModel() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Into the model of"), QString(),
        QStringLiteral("Torvelin documents and pictures (*.torvelin *.png *.svg);;All files (*)"));
    // Cancelling leaves a model chosen earlier in place.
    if (path.isEmpty()) {
        return;
    }
    QString error;
    const std::optional<QByteArray> bytes = ReadDocumentOrPicture(path, &error);
    // Reading can fail at two stages, each with its own message: `error` when the file gives no
    // bytes, `read.error` when the bytes are no document.
    const DocumentRead read = bytes ? ReadDocument(*bytes) : DocumentRead{};
    if (!bytes || !read.document) {
        QMessageBox::warning(
            this, QStringLiteral("Export Animation"),
            QStringLiteral("Cannot use %1: %2.").arg(path, bytes ? read.error : error));
        return;
    }
    FractalScene target = read.document->scene;
    // A document that names no kind is let through; UseMorphModel gives it the window's kind.
    if (!target.typeKey.empty() && target.typeKey != scene.typeKey) {
        QMessageBox::warning(this, QStringLiteral("Export Animation"),
                             QStringLiteral("%1 holds a model of another kind (%2); a morph needs "
                                            "one of the window's kind.")
                                 .arg(path, QString::fromStdString(target.typeKey)));
        return;
    }
    UseMorphModel(target, QFileInfo(path).fileName());
}

void AnimationDialog::UseMorphModel(const FractalScene& target, const QString& name) {
    FractalScene into = target;
    // Set before ModelOf is called, so that both models are derived for the same kind and can be
    // compared.
    into.typeKey = scene.typeKey;
    morphModel = ShareModel(ModelOf(into));
    const CustomModel from = ModelOf(scene);
    const bool samePoints = from.points == morphModel->points;
    const bool sameFlags = from.flags == morphModel->flags;
    // The points move smoothly; the pieces' states cannot, and turn over at the film's middle.
    morphNote = samePoints && !sameFlags
                    ? QStringLiteral("The two models have the same points and differ only in "
                                     "their pieces' states (kept, cut, turned over): the film "
                                     "shows the window's model, then from its middle the other.")
                    : QString();
    morphName->setText(morphNote.isEmpty() ? name : name + QLatin1Char('\n') + morphNote);
}

QString AnimationDialog::MorphNote() const {
    return morphNote;
}

AnimationPlan AnimationDialog::Plan() const {
    AnimationPlan plan;
    // A combo box without a selection reports -1, which would index before the array; it counts as
    // the first kind.
    plan.kind = kKinds[std::max(kind->currentIndex(), 0)];
    plan.fps = fps->value();
    plan.seconds = seconds->value();
    switch (plan.kind) {
    case AnimationKind::Grow:
        plan.firstDepth = firstLevel->value();
        plan.lastDepth = lastLevel->value();
        plan.crossFade = crossFade->isChecked();
        // Both end levels are held, hence the + 1, and the levels may run downwards: from 2 to 5,
        // or from 5 to 2, at 1.5 s each gives 4 * 1.5 = 6 s. This replaces the value of the length
        // field.
        plan.seconds = holdSeconds->value() * (std::abs(plan.lastDepth - plan.firstDepth) + 1);
        break;
    case AnimationKind::Flight: {
        bool read[3] = {};
        plan.zoom = zoom->text().trimmed().toDouble(&read[0]);
        plan.zoomX = zoomX->text().trimmed().toDouble(&read[1]);
        plan.zoomY = zoomY->text().trimmed().toDouble(&read[2]);
        if (!read[0] || !read[1] || !read[2]) {
            // A failed read yields 0, which for X or Y would pass as a real point. One unreadable
            // field therefore spoils the zoom, as NaN compares false with every bound.
            plan.zoom = std::nan("");
        }
        break;
    }
    case AnimationKind::Morph:
        // Holds no model until UseMorphModel has run.
        plan.morphTo = morphModel;
        break;
    }
    return plan;
}

QSize AnimationDialog::FilmSize() const {
    return {width->value(), height->value()};
}

void AnimationDialog::accept() {
    // On a problem the dialog stays open with its entries kept, so the user can correct them.
    if (const std::optional<std::string> problem = AnimationProblem(scene, Plan())) {
        QMessageBox::warning(this, QStringLiteral("Export Animation"),
                             QStringLiteral("The animation cannot be made: %1.")
                                 .arg(QString::fromStdString(*problem)));
        return;
    }
    QDialog::accept();
}
