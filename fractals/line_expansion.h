// A line generator's model expanded several levels at once, in lengths of its base: the edges
// that a step on the base line and its sub-steps draw down to k levels below it, in the order a
// path along the base visits them. A step laid onto a small line then maps these points alone,
// by one similarity, instead of taking every sub-step.
#pragma once

#include "fractals/segment_state.h"

#include <cstdint>
#include <vector>

class LineExpansions {
public:
    // One expansion: points 0 .. n of the path and, for each edge j from point j to j + 1, how it
    // is drawn: +1 from point j, -1 from point j + 1 (an edge of a reversed piece), 0 not at all
    // (a cut segment).
    struct Level {
        std::vector<double> xs;
        std::vector<double> ys;
        std::vector<std::int8_t> edges;
        // The longest drawn edge, and how many steps of the recursion the expansion stands for.
        double longestEdge = 0.0;
        long long steps = 1;
    };

    // The most levels an expansion goes down.
    static constexpr int kMostLevels = 16;
    // Expands the model of unit points (the base from (0, 0) to (1, 0)) and segment states level
    // after level while an expansion has at most mostEdges edges, kMostLevels levels at most.
    void Build(const double* unitX, const double* unitY, const SegmentState* states, int segments,
               int mostEdges);
    // The deepest expansion built, and expansion k (0 is the model itself).
    int Deepest() const { return static_cast<int>(levels.size()) - 1; }
    const Level& At(int k) const { return levels[static_cast<std::size_t>(k)]; }

private:
    std::vector<Level> levels;
};
