// A generator of kind G drawing onto a recording device context, on a 2000 x 1000 canvas with
// no offsets: canvas (x, y) lands on device pixel (trunc(x), trunc(1000 - y)).
#pragma once

#include "fractals/fractal_generator.h"
#include "recording_dc.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>

#include <vector>

template <typename G> struct Drawing {
    RecordingDC dc;
    std::unique_ptr<G> generator = std::make_unique<G>();

    explicit Drawing(bool defaultModel = true) {
        if (defaultModel) {
            generator->LoadDefaultModel();
        }
        generator->dc = &dc;
        generator->height = 1000.0f;
        generator->width = 2000.0f;
        generator->xOffset = 0.0f;
        generator->yOffset = 0.0f;
    }

    // The lines drawn, cut into polylines of `segments` segments each: the points of each.
    std::vector<std::vector<CPoint>> Polylines(std::size_t segments) const {
        std::vector<std::vector<CPoint>> polylines;
        const auto lines = dc.Only(DrawCall::Line);
        for (std::size_t i = 0; i + segments <= lines.size(); i += segments) {
            std::vector<CPoint> points{lines[i].points[0]};
            for (std::size_t k = 0; k < segments; ++k) {
                points.push_back(lines[i + k].points[1]);
            }
            polylines.push_back(points);
        }
        return polylines;
    }

    std::vector<std::vector<CPoint>> Polygons() const {
        std::vector<std::vector<CPoint>> corners;
        for (const DrawCall& call : dc.Only(DrawCall::Polygon)) {
            corners.push_back(call.points);
        }
        return corners;
    }
};

// Lines starting within a pixel of (500, 500), of a length in [shortest, longest), in any
// direction, their ends as floats (as a window's are).
struct RandomLines {
    struct Ends {
        float x1, y1, x2, y2;
    };
    std::mt19937 random;
    std::uniform_real_distribution<double> within{0.0, 1.0};
    std::uniform_real_distribution<double> length;
    std::uniform_real_distribution<double> turn{-3.14159, 3.14159};

    RandomLines(unsigned seed, double shortest, double longest)
        : random(seed), length(shortest, longest) {}

    // The next line; a vertical one runs up or down.
    Ends Next(bool vertical = false) {
        const float x1 = static_cast<float>(500 + within(random));
        const float y1 = static_cast<float>(500 + within(random));
        const double angle = turn(random), size = length(random);
        if (vertical) {
            return {x1, y1, x1, static_cast<float>(y1 + (angle < 0 ? -size : size))};
        }
        return {x1, y1, static_cast<float>(x1 + size * std::cos(angle)),
                static_cast<float>(y1 + size * std::sin(angle))};
    }
};

// The calls of a drawing of kind G on a line to a depth, bounded or exact, precise or not.
template <typename G>
std::vector<DrawCall> CallsOf(const RandomLines::Ends& line, int depth, bool bounded,
                              bool precise) {
    Drawing<G> drawing;
    drawing.generator->limits.bounded = bounded;
    drawing.generator->precise = precise;
    drawing.generator->Draw(&drawing.dc, line.x1, line.y1, line.x2, line.y2, 0, depth);
    return drawing.dc.calls;
}

// How two drawings that should be alike differ: not at all, by points in the pixel beside (a
// point within a float's rounding of a pixel's edge, which the fast paths' doubles may put
// there), or otherwise (calls of another number, kind or place: a fault).
enum class Likeness { Same, PixelBeside, Different };

inline Likeness Compare(const std::vector<DrawCall>& a, const std::vector<DrawCall>& b) {
    if (a.size() != b.size()) {
        return Likeness::Different;
    }
    Likeness likeness = Likeness::Same;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].points.size() != b[i].points.size()) {
            return Likeness::Different;
        }
        for (std::size_t j = 0; j < a[i].points.size(); ++j) {
            const CPoint p = a[i].points[j];
            const CPoint q = b[i].points[j];
            if (p == q) {
                continue;
            }
            if (std::abs(static_cast<long long>(p.x) - q.x) > 1 ||
                std::abs(static_cast<long long>(p.y) - q.y) > 1) {
                return Likeness::Different;
            }
            likeness = Likeness::PixelBeside;
        }
    }
    return likeness;
}

// What trials of two drawings that should be alike came to.
struct Trials {
    int beside = 0;    // drawn alike but for points in the pixel beside
    int different = 0; // drawn otherwise: must be none
};

// Bounded drawings of kind G to `depth` on `trials` random lines against the exact ones, every
// one of which must make `calls` calls (every figure above a pixel). Every other line is drawn
// in a precise view, and with someVertical every fourth line is vertical, whose sub-lines run a
// hair's breadth either side of vertical.
template <typename G>
Trials BoundedAgainstExact(RandomLines& lines, int trials, int depth, std::size_t calls,
                           bool someVertical) {
    Trials result;
    for (int trial = 0; trial < trials; ++trial) {
        const RandomLines::Ends line = lines.Next(someVertical && trial % 4 == 0);
        const bool precise = trial % 2 == 1;
        const auto exact = CallsOf<G>(line, depth, false, precise);
        const auto bounded = CallsOf<G>(line, depth, true, precise);
        EXPECT_EQ(exact.size(), calls) << "trial " << trial;
        const Likeness likeness = Compare(exact, bounded);
        result.beside += likeness == Likeness::PixelBeside ? 1 : 0;
        result.different += likeness == Likeness::Different ? 1 : 0;
    }
    return result;
}

// A bounded drawing of kind G walked by hand: its parent drawn by the kind's own Draw to depth 0
// on the line, and the model mapped onto the line (to `baseEnd`), so that a test can draw each
// sub-line by a step of its own and hold the result against the kind's drawing to depth 1.
template <typename G> struct WalkedByHand {
    Drawing<G> drawing;
    std::size_t parentCalls = 0;
    bool parentTiny = false; // a parent under a pixel has nothing below it

    WalkedByHand(const RandomLines::Ends& line, int baseEnd) {
        G& generator = *drawing.generator;
        generator.limits.bounded = true;
        generator.Draw(&drawing.dc, line.x1, line.y1, line.x2, line.y2, 0, 0);
        mapped = generator.MapToLine(line.x1, line.y1, line.x2, line.y2, baseEnd, 0.0, false);
        EXPECT_TRUE(mapped);
        parentCalls = drawing.dc.calls.size();
        parentTiny = generator.MappedIsTiny();
    }
    G& Generator() { return *drawing.generator; }
    CanvasPoint Point(int i) const { return drawing.generator->mappedPoints[i]; }
    const std::vector<DrawCall>& Calls() const { return drawing.dc.calls; }
    // Counts the comparison of what was walked with the kind's own drawing.
    void CompareWith(const std::vector<DrawCall>& drawn, Trials& trials) const {
        const Likeness likeness = Compare(Calls(), drawn);
        trials.beside += likeness == Likeness::PixelBeside ? 1 : 0;
        trials.different += likeness == Likeness::Different ? 1 : 0;
    }

private:
    bool mapped = false;
};
