// A line generator's model expanded several levels at once, in lengths of its base: the edges
// that a step on the base line and its sub-steps draw down to k levels below it, in the order a
// path along the base visits them. A step laid onto a small line then maps these points alone,
// by one similarity, instead of taking every sub-step.
#pragma once

#include "fractals/segment_state.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// Storage of floats on 16-byte boundaries, for loads four at a time.
struct AlignedFloats {
    using value_type = float;
    AlignedFloats() = default;
    template <class T> AlignedFloats(const T&) {}
    float* allocate(std::size_t n) {
        return static_cast<float*>(::operator new (n * sizeof(float), std::align_val_t{16}));
    }
    void deallocate(float* p, std::size_t) { ::operator delete (p, std::align_val_t{16}); }
    template <class T> struct rebind { using other = AlignedFloats; };
    bool operator==(const AlignedFloats&) const = default;
};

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
        // The points again as floats, padded with the last point to whole eights and eight more,
        // for laying four or eight at a time; for each four points, which of the edges that end at
        // them are drawn (bit k for edge 4g + k - 1); for each edge j, at j + 1, 1 where it is
        // drawn from its end.
        std::vector<float, AlignedFloats> floatXs;
        std::vector<float, AlignedFloats> floatYs;
        std::vector<std::uint8_t> drawnFoursBefore;
        std::vector<std::uint8_t> fromEnd;
        // The same for each eight points (bit k for edge 8g + k - 1), and whether any edge is
        // drawn from its end.
        std::vector<std::uint8_t> drawnEightsBefore;
        bool anyFromEnd = false;
        // The farthest any point lies from the start, over the base.
        double farthest = 0.0;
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
    static void AddFloats(Level& level);
    std::vector<Level> levels;
};
