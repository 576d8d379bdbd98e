// Where the editor's previews lay the model: for each box, how many form pixels a model unit
// takes and where the model's origin stands. A kind whose layout row fits its previews to the
// model (the line generator, whose points may lie anywhere in its range) gets the largest scale,
// up to the row's own, at which the model at that depth fits its box, the base kept at the
// box's bottom unless the model reaches below it; other kinds keep the row's fixed places.
#pragma once

#include "fractals/construction.h"

#include "fractals/geometry.h"

#include <QPointF>

struct EditorKind;

struct PreviewFit {
    double scale = 1.65;
    double originX = 0.0; // the form x of the model's (0, 0)
    double baseY = 0.0;   // the form y of the model's base
    // Where a model point stands on the form, and the model point under a form position.
    QPointF ToForm(double x, double y) const { return {originX + x * scale, baseY - y * scale}; }
    QPointF ToModel(QPointF form) const {
        return {(form.x() - originX) / scale, (baseY - form.y()) / scale};
    }
    bool operator==(const PreviewFit&) const = default;
};

// The fit of box `depth` (0 or 1) for the model.
PreviewFit FitPreview(const EditorKind& kind, const CustomModel& model, int depth);

// The points of a model at depth 1, as the previews draw them, read from its level: each static
// piece's segment ends and each replaced piece's copy of the model.
std::vector<QPointF> LevelOnePoints(const Construction& level, const CustomModel& model);
