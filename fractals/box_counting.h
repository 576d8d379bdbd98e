// Box counting on exact geometry: segments and convex polygons against square boxes, the
// least count over a few grid placements, and the slope of log N against log 1/size.
#pragma once

#include "fractals/run_parts.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct BoxCount {
    double size = 0.0; // the box's side against the largest box (the line, as measured)
    long long count = 0;
};

struct BoxDimension {
    std::vector<BoxCount> counts; // largest box first, each half the one before
    // The straight part the slope is fitted over: counts[first] .. counts[last].
    int first = 0;
    int last = -1;
    double slope = 0.0;
    double intercept = 0.0; // of log2 N against log2 (1 / size)
    double r2 = 0.0;
    std::optional<double> value;
    std::string reason; // why there is no value
};

// The box counting of segments and convex polygons given as point lists in any units:
// boxes from `largest` down by halving to the first size under `smallest`, each count the least
// over a few grid placements, and the slope fitted over the straightest long part.
struct MeasuredPiece {
    std::vector<std::pair<double, double>> points; // two for a segment, three or more for a polygon
};
// Many pieces in one list: piece k is points[ends[k - 1]] .. points[ends[k] - 1] (from 0 for the
// first), so that millions of them cost no allocation each.
struct MeasuredPieces {
    std::vector<std::pair<double, double>> points;
    std::vector<std::size_t> ends;
    std::size_t Count() const { return ends.size(); }
};
// The grid placements are counted as parts of `run`.
BoxDimension CountBoxes(const MeasuredPieces& pieces, double largest, double smallest,
                        const std::atomic<bool>* cancel = nullptr,
                        const RunParts& run = RunPartsInTurn);
BoxDimension CountBoxes(const std::vector<MeasuredPiece>& pieces, double largest, double smallest,
                        const std::atomic<bool>* cancel = nullptr,
                        const RunParts& run = RunPartsInTurn);
