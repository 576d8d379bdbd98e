// The similarity dimension of a model: the D for which the scale factors r of its kept pieces
// satisfy the sum of r^D = 1. Each kind says what its pieces are: each is the whole model laid
// onto a segment of the model, as the model's base is laid onto the line it is drawn on.
#pragma once

#include "fractals/geometry.h"

#include <optional>
#include <string>
#include <vector>

struct ModelSegment {
    ModelPoint start;
    ModelPoint end;
    // Laid mirrored across the segment (the Sierpinski curve's outer pieces).
    bool mirrored = false;
};

struct ModelPieces {
    ModelSegment base;
    std::vector<ModelSegment> kept;
    // The room the figure lives in: 1 for pieces that all lie on the base, otherwise 2.
    int room = 2;
    // The figure is a curve, each piece a copy of it laid onto a segment: its pieces overlap
    // where the curve runs along itself or crosses itself, not where it only touches itself.
    bool curve = false;
};

// Point k of the model, or the origin where it has none; whether piece k is kept.
inline ModelPoint ModelPointAt(const CustomModel& model, int k) {
    return k >= 0 && k < model.points.GetSize() ? model.points[k] : ModelPoint{};
}
inline bool PieceKept(const CustomModel& model, int k) {
    return k >= 0 && k < model.flags.GetSize() && model.flags[k] != 0;
}

struct ModelDimension {
    std::optional<double> value;
    std::string reason; // why there is no value
};

// The dimension of a model with these pieces, or why the formula does not describe its figure:
// nothing kept, a piece as large as the whole, or pieces that overlap.
ModelDimension DimensionOf(const ModelPieces& pieces);

// The largest kept piece's length over the base's, or 0 where nothing is kept or the base has no
// length.
double LargestPieceRatio(const ModelPieces& pieces);
