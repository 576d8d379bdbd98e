/*
 * Describes a Cantor line as four points and three keep flags, from which one level's base, figure
 * and pieces are built, and offers the kind as a table row.
 */
#include "cantor_line.h"

#include "fractals/kind_row.h"
#include "fractals/kinds.h"

#include <array>

void CantorLineFractal::LoadDefaultModel() {
    for (const float x : {0.0f, 100.0f / 3.0f, 200.0f / 3.0f, 100.0f}) {
        points.Add({x, 0.0f, 1.0f});
    }
    // Flag k governs the stretch from point k to point k + 1.
    for (const int kept : {1, 0, 1}) {
        flags.Add(kept);
    }
}

Construction CantorLineFractal::LevelOf(const CustomModel& model) const {
    Construction level;
    level.base = {ModelPointAt(model, 0), ModelPointAt(model, 3)};
    level.room = 1;
    level.figure = {{ShapeKind::Polyline, {level.base.start, level.base.end}}};
    // Default flags 1, 0, 1 leave two pieces, 0 to 33.3 and 66.7 to 100.
    for (int k = 0; k < 3; ++k) {
        if (PieceKept(model, k)) {
            level.pieces.push_back(
                SegmentPiece(level.base, ModelPointAt(model, k), ModelPointAt(model, k + 1)));
        }
    }
    return level;
}

// The row, added after the program's own kinds.
std::span<const FractalKind> AddedKinds() {
    // Static, because the returned span only refers to the array.
    static constexpr std::array kAdded = {
        Kind<CantorLineFractal, double>({.typeKey = "TestCantorLine",
                                         .treeLabel = "Cantorov skup",
                                         .canvasLine = {50, 100, 550, 100},
                                         .editorLine = {0, 0, 500, 0}}),
    };
    return kAdded;
}
