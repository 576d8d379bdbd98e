/*
 * Unrolls a line model into paths of growing depth, each made by laying the path before it onto
 * the model's replaced segments. Build works in doubles throughout, and only when all levels stand
 * does AddFloats derive from each the float copies, bit masks and reach. Each level keeps one more
 * point than edges, with cut edges held as 0 so that the path stays unbroken.
 */
#include "fractals/line_expansion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// The point arrays must hold segments + 1 entries and states must hold segments. Each call
// replaces the earlier levels; a count below 1 or above mostEdges leaves none, and Deepest then
// gives -1.
void LineExpansions::Build(const double* unitX, const double* unitY, const SegmentState* states,
                           int segments, int mostEdges) {
    levels.clear();
    if (segments < 1 || segments > mostEdges) {
        return;
    }
    using Kind = SegmentState::Kind;
    Level model;
    model.xs.assign(unitX, unitX + segments + 1);
    model.ys.assign(unitY, unitY + segments + 1);
    for (int i = 0; i < segments; ++i) {
        const bool drawn = states[i].kind != Kind::Cut;
        model.edges.push_back(drawn ? 1 : 0);
        if (drawn) {
            model.longestEdge = std::max(
                model.longestEdge, std::hypot(unitX[i + 1] - unitX[i], unitY[i + 1] - unitY[i]));
        }
    }
    levels.push_back(std::move(model));
    // With no replaced segment every deeper level would equal the model, so level 0 is enough.
    const bool grows = std::any_of(states, states + segments,
                                   [](SegmentState s) { return s.kind == Kind::Replaced; });
    while (grows && levels.size() <= static_cast<std::size_t>(kMostLevels)) {
        const Level& below = levels.back();
        std::size_t edges = 0;
        for (int i = 0; i < segments; ++i) {
            edges += states[i].kind == Kind::Replaced ? below.edges.size() : 1;
        }
        // Four replaced segments give 4, 16, 64 and 256 edges; with mostEdges 100 the levels stop
        // at 64, so Deepest is 2.
        if (edges > static_cast<std::size_t>(mostEdges)) {
            break;
        }
        Level next;
        next.xs.reserve(edges + 1);
        next.ys.reserve(edges + 1);
        next.edges.reserve(edges);
        next.xs.push_back(unitX[0]);
        next.ys.push_back(unitY[0]);
        for (int i = 0; i < segments; ++i) {
            const SegmentState state = states[i];
            if (state.kind != Kind::Replaced) {
                next.edges.push_back(state.kind == Kind::Static ? 1 : 0);
                next.xs.push_back(unitX[i + 1]);
                next.ys.push_back(unitY[i + 1]);
                if (state.kind == Kind::Static) {
                    next.longestEdge =
                        std::max(next.longestEdge,
                                 std::hypot(unitX[i + 1] - unitX[i], unitY[i + 1] - unitY[i]));
                }
                continue;
            }
            // The expansion below laid from the piece's start (its end where reversed) along
            // it, mirrored where flipped; a reversed piece's path is walked back from its end.
            const int from = state.reverse ? i + 1 : i;
            const int to = state.reverse ? i : i + 1;
            const double dx = unitX[to] - unitX[from];
            const double dy = unitY[to] - unitY[from];
            const double side = state.flip ? -1.0 : 1.0;
            const std::size_t n = below.edges.size();
            // The piece's first point is already the last one laid, so the walk starts one point
            // on: point 1 going forward, point n - 1 when reversed. This relies on the base
            // running from (0, 0) to (1, 0).
            for (std::size_t step = 1; step <= n; ++step) {
                const std::size_t p = state.reverse ? n - step : step;
                const double ux = below.xs[p];
                const double uy = side * below.ys[p];
                next.xs.push_back(unitX[from] + (dx * ux - dy * uy));
                next.ys.push_back(unitY[from] + (dx * uy + dy * ux));
                // Walking back from point p + 1 to p crosses edge p; walking forward to p crosses
                // edge p - 1. Reversal swaps an edge's ends, hence the changed sign, while a cut
                // edge stays 0.
                const std::int8_t edge = below.edges[state.reverse ? p : p - 1];
                next.edges.push_back(state.reverse ? static_cast<std::int8_t>(-edge) : edge);
            }
            next.longestEdge = std::max(next.longestEdge, below.longestEdge * std::hypot(dx, dy));
            // Steps start at 1 for the step itself, so four replaced segments give 5, then 21.
            next.steps += below.steps;
        }
        levels.push_back(std::move(next));
    }
    for (Level& level : levels) {
        AddFloats(level);
    }
}

void LineExpansions::AddFloats(Level& level) {
    const std::size_t n = level.xs.size();
    // Five points take 16 places and nine take 24, so a load of eight starting at any point stays
    // inside the array.
    const std::size_t padded = (n + 7) / 8 * 8 + 8;
    level.floatXs.assign(padded, static_cast<float>(level.xs.back()));
    level.floatYs.assign(padded, static_cast<float>(level.ys.back()));
    level.farthest = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        level.farthest = std::max(level.farthest, std::hypot(level.xs[j], level.ys[j]));
        level.floatXs[j] = static_cast<float>(level.xs[j]);
        level.floatYs[j] = static_cast<float>(level.ys[j]);
    }
    level.drawnFoursBefore.assign(padded / 4, 0);
    level.drawnEightsBefore.assign(padded / 8, 0);
    level.fromEnd.assign(padded, 0);
    level.anyFromEnd = false;
    for (std::size_t j = 0; j < level.edges.size(); ++j) {
        if (level.edges[j] != 0) {
            // Edges are filed under the point they end at: edge 4 ends at point 5, which is bit 1
            // of four 1 and bit 5 of eight 0. No edge ends at point 0, so its bit stays clear.
            level.drawnFoursBefore[(j + 1) / 4] |= static_cast<std::uint8_t>(1u << ((j + 1) % 4));
            level.drawnEightsBefore[(j + 1) / 8] |= static_cast<std::uint8_t>(1u << ((j + 1) % 8));
        }
        level.fromEnd[j + 1] = level.edges[j] < 0 ? 1 : 0;
        level.anyFromEnd = level.anyFromEnd || level.edges[j] < 0;
    }
}
