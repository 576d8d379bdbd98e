// The editor's controls for drawing a generator by hand, under the list of pieces: for a line
// generator the segment's state ("Odsjeci", "Staticni", "Zrcali", "Obrni") and its points
// ("Dodaj tocku", "Ukloni tocku"); for a grid generator its columns and rows ("Stupci",
// "Redovi"). Each button carries an action with a keyboard shortcut, which the form also puts on
// its lists.
#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QSpinBox;
class QToolButton;

class GeneratorPanel : public QWidget {
    Q_OBJECT
public:
    enum class Mode { None, Segments, Grid };

    explicit GeneratorPanel(QWidget* parent = nullptr);

    // Shows the controls of the mode (none: the panel hides) and enables its actions alone.
    void UseMode(Mode mode);
    Mode CurrentMode() const { return mode; }
    // Checks the state actions as the segment's flag says; none checked where there is no
    // segment.
    void ShowSegmentState(int flag, bool exists);
    // Puts the spin boxes on the grid's counts without reporting a change.
    void ShowGrid(int columns, int rows);

    QAction* const cut;
    QAction* const makeStatic;
    QAction* const flip;
    QAction* const reverse;
    QAction* const addPoint;
    QAction* const removePoint;
    QSpinBox* const columns;
    QSpinBox* const rows;

private:
    QWidget* const segments;
    QWidget* const grid;
    Mode mode = Mode::None;
};
