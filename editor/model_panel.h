// What the editor's form does with a kind's model beyond its points: the rows of the pieces'
// list and what choosing one does, the controls under the list, which points stay put, and what
// the depth-0 preview shows over the model. One panel per model type, looked up by the kind's;
// a new model type adds its panel and its row here, a new kind of an existing type nothing.
#pragma once

#include "editor/generator_panel.h"
#include "editor/preview_fit.h"
#include "fractals/fractal_kind.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>

class CDC;

class ModelPanel {
public:
    virtual ~ModelPanel() = default;
    // The controls under the list, and the help under the sliders (nullptr: the form's own).
    virtual GeneratorPanel::Mode Controls() const { return GeneratorPanel::Mode::None; }
    virtual const char* Help() const { return nullptr; }
    // The pieces' list: at most `most` rows for the model.
    virtual QStringList Rows(const CustomModel& model, int most) const = 0;
    // Whether the piece of row `row` is kept (drawn), which the row's check mark shows whatever
    // its words say.
    virtual bool RowKept(const CustomModel& model, int row) const = 0;
    // Choosing row `row` edits a copy of the model and names the step; nothing where it changed
    // nothing (or where choosing selects, as a segment's row does).
    virtual std::optional<QString> ChooseRow(CustomModel& model, int row) const = 0;
    // Puts the controls under the list on the model, with segment `segment` selected (or -1).
    virtual void ShowControls(GeneratorPanel&, const CustomModel&, int /*segment*/) const {}
    // Whether point `index` stays where it is whatever is typed or dragged.
    virtual bool PointStaysPut(const CustomModel&, int /*index*/) const { return false; }
    // Whether the sliders move the selected point.
    virtual bool SlidersMove() const { return true; }
    // Whether the model's points are shown and chosen at all: the point list, the combo, the
    // sliders, the fields and the markers; a grid's square has nothing to choose.
    virtual bool HasPoints() const { return true; }
    // Whether the model is a polyline of segments that are selected, edited and split.
    virtual bool HasSegments() const { return false; }
    // The cell of the model under a model point of the depth-0 preview, or -1.
    virtual int CellAt(const CustomModel&, QPointF /*at*/) const { return -1; }
    // Gives the model `columns` x `rows` cells and names the step, or nothing.
    virtual std::optional<QString> Resize(CustomModel&, int /*columns*/, int /*rows*/) const {
        return std::nullopt;
    }
    // Whether the kind's own depth-0 preview is drawn, and what is drawn over it.
    virtual bool DrawsKindsDepthZero() const { return true; }
    virtual void DrawOverDepthZero(CDC&, const CustomModel&, const PreviewFit&) const {}
};

// The panel of the kind's model type (the pieces' panel where there is no kind).
const ModelPanel& PanelOf(const FractalKind* kind);
