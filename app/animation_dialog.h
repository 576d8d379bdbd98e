// File > Export Animation...: what moves ("Rast", "Let" or "Preobrazba") and how, the film's
// size, frames per second and length, for the active fractal window.
#pragma once

#include "fractals/animation.h"
#include "fractals/fractal_scene.h"

#include <QDialog>
#include <QSize>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;

class AnimationDialog : public QDialog {
    Q_OBJECT
public:
    // For a window showing the scene (at its own depth) at the size.
    AnimationDialog(const FractalScene& scene, QSize windowSize, QWidget* parent = nullptr);

    // What the film shows, of which size; valid once the dialog was accepted.
    AnimationPlan Plan() const;
    QSize FilmSize() const;

    // The kinds in the order the dialog offers them, with their names.
    static QString KindName(AnimationKind kind);

    void accept() override;

    // Takes the target document's scene as the model to morph into, named as its file is; says
    // beside the name when the two models share their points and differ only in their pieces'
    // states, so that the film shows one and then, from its middle, the other.
    void UseMorphModel(const FractalScene& target, const QString& name);
    QString MorphNote() const;

private:
    void OnKindChanged();
    void OnChooseMorphModel();
    void SayLength();

    FractalScene scene;
    QComboBox* kind;
    QStackedWidget* pages;
    QSpinBox* firstLevel;
    QSpinBox* lastLevel;
    QDoubleSpinBox* holdSeconds;
    QCheckBox* crossFade;
    QLineEdit* zoom;
    QLineEdit* zoomX;
    QLineEdit* zoomY;
    QLabel* morphName;
    SharedModel morphModel;
    QString morphNote;
    QSpinBox* width;
    QSpinBox* height;
    QSpinBox* fps;
    QDoubleSpinBox* seconds;
    QLabel* length;
};
