/*
 * Builds the controls for drawing a generator by hand and shows the state they are given; it holds
 * no model and changes none. The actions and spin boxes are made in the constructor and are
 * public, so the form can connect to them. UseMode picks which of the two groups is visible, and
 * ShowSegmentState and ShowGrid then bring that group in line with the model.
 */
#include "editor/generator_panel.h"
#include "fractals/grid_model.h"
#include "fractals/segment_state.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The action belongs to the owner, and its text doubles as its object name. Its tooltip adds the
// key as the platform writes it.
QAction* MakeAction(QWidget* owner, const QString& text, const QKeySequence& key,
                    const QString& tip, bool checkable) {
    auto* action = new QAction(text, owner);
    action->setObjectName(text);
    action->setShortcut(key);
    // Only where the panel's buttons or the form's lists have the keyboard: elsewhere the same
    // keys type or press.
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setCheckable(checkable);
    action->setToolTip(QStringLiteral("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText)));
    return action;
}

QToolButton* Button(QAction* action) {
    auto* button = new QToolButton;
    // This also adds the action to the button, which is what lets a widget-wide shortcut work
    // while the button has the keyboard.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Made without a parent; the layout it is put in gives it one. The range is the one ResizeGrid
// clamps to.
QSpinBox* CountBox(const QString& name) {
    auto* box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(kFewestGridCells, kMostGridCells);
    // A typed number is reported when it is finished, by Enter or by leaving the box, and not
    // after each key.
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

// The members are constant pointers, so they are all made in the initialiser list and the body
// only lays them out.
GeneratorPanel::GeneratorPanel(QWidget* parent)
    : QWidget(parent), cut(MakeAction(this, QStringLiteral("Odsjeci"), Qt::Key_Space,
                                      QStringLiteral("Cut the segment, or keep it"), true)),
      makeStatic(MakeAction(this, QStringLiteral("Staticni"), Qt::Key_S,
                            QStringLiteral("Draw the segment straight at every level"), true)),
      flip(MakeAction(this, QStringLiteral("Zrcali"), Qt::Key_F,
                      QStringLiteral("Lay the model mirrored across the segment"), true)),
      reverse(MakeAction(this, QStringLiteral("Obrni"), Qt::Key_R,
                         QStringLiteral("Lay the model from the segment's end to its start"),
                         true)),
      addPoint(MakeAction(this, QStringLiteral("Dodaj tocku"), Qt::Key_Insert,
                          QStringLiteral("Add a point in the middle of the segment"), false)),
      removePoint(MakeAction(this, QStringLiteral("Ukloni tocku"), Qt::Key_Delete,
                             QStringLiteral("Remove the selected point"), false)),
      columns(CountBox(QStringLiteral("spinColumns"))), rows(CountBox(QStringLiteral("spinRows"))),
      segments(new QWidget(this)), grid(new QWidget(this)) {
    auto* segmentLayout = new QGridLayout(segments);
    segmentLayout->setContentsMargins(0, 0, 0, 0);
    segmentLayout->setSpacing(2);
    segmentLayout->addWidget(Button(cut), 0, 0);
    segmentLayout->addWidget(Button(makeStatic), 0, 1);
    segmentLayout->addWidget(Button(flip), 1, 0);
    segmentLayout->addWidget(Button(reverse), 1, 1);
    segmentLayout->addWidget(Button(addPoint), 2, 0);
    segmentLayout->addWidget(Button(removePoint), 2, 1);

    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(2);
    auto* columnsLabel = new QLabel(QStringLiteral("Stupci"));
    auto* rowsLabel = new QLabel(QStringLiteral("Redovi"));
    columnsLabel->setBuddy(columns);
    rowsLabel->setBuddy(rows);
    gridLayout->addWidget(columnsLabel, 0, 0);
    gridLayout->addWidget(columns, 0, 1);
    gridLayout->addWidget(rowsLabel, 1, 0);
    gridLayout->addWidget(rows, 1, 1);
    columns->setToolTip(QStringLiteral("Columns of the grid, along the line"));
    rows->setToolTip(QStringLiteral("Rows of the grid, across the line"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(segments);
    layout->addWidget(grid);
    // Must come after both groups exist, as it hides them. The panel stays hidden until a mode is
    // chosen.
    UseMode(Mode::None);
}

void GeneratorPanel::UseMode(Mode newMode) {
    mode = newMode;
    segments->setVisible(mode == Mode::Segments);
    grid->setVisible(mode == Mode::Grid);
    for (QAction* action : {cut, makeStatic, flip, reverse, addPoint, removePoint}) {
        // Hiding the buttons is not enough: the form's lists carry the same actions, and a
        // disabled action ignores its key there too.
        action->setEnabled(mode == Mode::Segments);
    }
    setVisible(mode != Mode::None);
}

// The flag is ignored where there is no segment. Flip and reverse are checked only for a replaced
// segment, the one state they apply to. setChecked sends toggled but not triggered, so code
// connected to triggered does not take this refresh for a click.
void GeneratorPanel::ShowSegmentState(int flag, bool exists) {
    const SegmentState state = SegmentState::Of(flag);
    const bool replaced = exists && state.kind == SegmentState::Kind::Replaced;
    cut->setChecked(exists && state.kind == SegmentState::Kind::Cut);
    makeStatic->setChecked(exists && state.kind == SegmentState::Kind::Static);
    flip->setChecked(replaced && state.flip);
    reverse->setChecked(replaced && state.reverse);
}

void GeneratorPanel::ShowGrid(int columnCount, int rowCount) {
    // Without the blockers the first setValue would report new columns beside the old rows, and
    // showing a grid would look like an edit of it.
    const QSignalBlocker blockColumns(columns);
    const QSignalBlocker blockRows(rows);
    columns->setValue(columnCount);
    rows->setValue(rowCount);
}
