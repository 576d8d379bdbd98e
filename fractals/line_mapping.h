// How a model is laid onto a line: the scale, turn and move that take its base onto the line, found
// for each step and kept for the directions a kind's lines run along, and the mapping of every
// model point by it.
#pragma once

#include "fractals/geometry.h"
#include "fractals/line_turn.h"
#include "platform/vector_ops.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

// The canvas point held x and y side by side.
inline CanvasPoint CanvasPointOf(vec::Doubles xy) {
    return {vec::X(xy), vec::Y(xy), 1.0};
}

// The scale, rotation and translation that lay a model's base onto a line. At the window's own
// line each is a 32-bit float and so is every result; a precise mapping keeps doubles throughout.
struct LineMapping {
    double scale = 1.0;
    double cosA = 1.0;
    double sinA = 0.0;
    double tx = 0.0;
    double ty = 0.0;
    bool precise = false;

    // The same as Transform by the scaling, then the rotation, then the translation matrix, each
    // result stored as a 32-bit float, without the products by the matrices' zeros and ones. For
    // finite points the results are identical. A precise mapping rounds nothing.
    // The three matrices one after the other, for points that are not finite.
    CanvasPoint ByMatrices(ModelPoint p) const;

    [[gnu::always_inline]] CanvasPoint Apply(ModelPoint p) const {
        return precise ? ApplyPrecise(p) : ApplyStored(p);
    }
    [[gnu::always_inline]] CanvasPoint ApplyPrecise(ModelPoint p) const {
        const double x = static_cast<double>(p.x) * scale;
        const double y = static_cast<double>(p.y) * scale;
        return {x * cosA - y * sinA + p.w * tx, x * sinA + y * cosA + p.w * ty, p.w};
    }
    [[gnu::always_inline]] CanvasPoint ApplyStored(ModelPoint p) const {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.w)) [[unlikely]] {
            return ByMatrices(p);
        }
        const double s = scale;
        const double c = cosA;
        const double n = sinA;
        const double scaledX = static_cast<float>(p.x * s);
        const double scaledY = static_cast<float>(p.y * s);
        const double w = p.w;
        const double turnedX = static_cast<float>(scaledX * c - scaledY * n);
        const double turnedY = static_cast<float>(scaledX * n + scaledY * c);
        return {static_cast<float>(turnedX + w * tx), static_cast<float>(turnedY + w * ty), p.w};
    }
};

// Finds the mapping of a model's base onto a line, keeping the turns of the last few directions
// and the length of the last base.
class LineMapper {
public:
    // The mapping of the model `points` whose base runs from point 0 to point baseEnd onto the
    // line (x1, y1)-(x2, y2), turned further by angleCorrection where the line runs right to
    // left; each number stored as a 32-bit float unless precise. Nothing where the model has no
    // point baseEnd or the scale is not finite (a base of length 0).
    std::optional<LineMapping> Onto(const PointList& points, double x1, double y1, double x2,
                                    double y2, int baseEnd, double angleCorrection, bool precise);

private:
    // Turns found for lines of one slope, running one way, with one correction.
    struct KnownTurn {
        bool valid = false;
        std::uint64_t slopeBits = 0;
        bool leftward = false;
        double correction = 0.0;
        LineTurn turn;
    };
    std::array<KnownTurn, 8> knownTurns{};
    // The length of the model's base, found once for the base's two points.
    ModelPoint cachedBaseStart{0, 0, -1};
    ModelPoint cachedBaseEnd{0, 0, -1};
    double cachedBaseLength = 0.0;
};

// The extent of mapped points, as the mapping left it (not yet stored as a drawing stores it).
struct MappedExtent {
    double width = 0.0;
    double height = 0.0;
};

// Maps the count model points `from` by the mapping into `to`, mirrored across the base first
// where mirrorY, and answers their extent.
MappedExtent MapModel(const LineMapping& mapping, const ModelPoint* from, int count, bool mirrorY,
                      CanvasPoint* to);
