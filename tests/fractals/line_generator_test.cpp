#include "fractals/line_generator.h"

#include "exact_canvas.h"
#include "recording_dc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Kind = SegmentState::Kind;

struct Segment {
    SegmentState state;
};

// A line generator with the model of the points and states, drawing exactly onto a device whose
// y runs up from 1000, in doubles.
struct LineModel {
    std::vector<ModelPoint> points;
    std::vector<SegmentState> states;
};

void Load(LineGeneratorFractal& generator, const LineModel& model) {
    generator.points.RemoveAll();
    generator.flags.RemoveAll();
    for (const ModelPoint& p : model.points) {
        generator.points.Add(p);
    }
    for (const SegmentState& s : model.states) {
        generator.flags.Add(s.Flag());
    }
    DrawExactlyOnCanvas(generator);
}

const SegmentState kReplaced{Kind::Replaced};
const SegmentState kStatic{Kind::Static};
const SegmentState kCut{Kind::Cut};
const SegmentState kReversed{Kind::Replaced, false, true};
const SegmentState kFlipped{Kind::Replaced, true, false};
const SegmentState kFlippedReversed{Kind::Replaced, true, true};

long long SegmentsAt(const LineModel& model, int depth) {
    LineGeneratorFractal generator;
    Load(generator, model);
    RecordingDC dc;
    generator.Draw(&dc, 100, 100, 500, 100, 0, depth);
    return dc.Counts().segments;
}

} // namespace

// Every replaced segment is replaced at each level and drawn at the last; every static one is
// drawn at every level and never replaced; a cut one never: k replaced and s static segments
// draw k^(d+1) + s (k^(d+1) - 1) / (k - 1) segments at depth d.
TEST(LineGenerator, DrawsTheSegmentsEachStateCallsFor) {
    const LineModel quadraticKoch = [] {
        LineGeneratorFractal generator;
        generator.LoadDefaultModel();
        LineModel model;
        for (int i = 0; i < generator.points.GetSize(); ++i) {
            model.points.push_back(generator.points[i]);
        }
        for (int i = 0; i < generator.flags.GetSize(); ++i) {
            model.states.push_back(SegmentState::Of(generator.flags[i]));
        }
        return model;
    }();
    const std::vector<ModelPoint> zigzag = {
        {0, 0, 1}, {25, 20, 1}, {50, 0, 1}, {75, 20, 1}, {100, 0, 1}};
    struct Case {
        const char* name;
        LineModel model;
        std::vector<long long> segments; // at depths 0, 1, 2, ...
    };
    const Case cases[] = {
        {"quadratic Koch", quadraticKoch, {5, 25, 125, 625}},
        {"two replaced, a static between",
         {zigzag, {kReplaced, kStatic, kStatic, kReplaced}},
         {4, 2 * 2 + 2 * 3, 2 * 2 * 2 + 2 * 7}},
        {"one cut", {zigzag, {kReplaced, kCut, kReversed, kFlipped}}, {3, 9, 27}},
        {"all static", {zigzag, {kStatic, kStatic, kStatic, kStatic}}, {4, 4, 4}},
        {"all cut", {zigzag, {kCut, kCut, kCut, kCut}}, {0, 0, 0}},
        {"dragon",
         {{{0, 0, 1}, {50, 50, 1}, {100, 0, 1}}, {kReplaced, kReversed}},
         {2, 4, 8, 16, 32, 64}},
    };
    for (const Case& c : cases) {
        for (std::size_t depth = 0; depth < c.segments.size(); ++depth) {
            EXPECT_EQ(SegmentsAt(c.model, static_cast<int>(depth)), c.segments[depth])
                << c.name << " at depth " << depth;
        }
    }
}

// A flipped segment lays the model mirrored across it, a reversed one from its end to its start,
// both together both: the maps S = A R^reverse M^flip, checked point by point on the line from
// (100, 100) to (500, 100) of a device whose y runs down from 1000.
TEST(LineGenerator, LaysEachSegmentAsItsOrientationSays) {
    // One segment from (0, 0) to (100, 0) through a bump at (50, 50): the model is a triangle's
    // two sides, the first replaced as its state says, the second static.
    const std::vector<ModelPoint> bump = {{0, 0, 1}, {50, 50, 1}, {100, 0, 1}};
    // Depth 1: the first side, (100, 100)-(300, 300) on the canvas, carries the model; its
    // apex lies a quarter turn from the side's middle, to its left, or to its right flipped;
    // reversed, the model runs from (300, 300) back to (100, 100).
    struct Case {
        const char* name;
        SegmentState state;
        std::vector<CPoint> firstSide; // device points of the model laid on it
    };
    const Case cases[] = {
        {"plain", kReplaced, {{100, 900}, {100, 700}, {300, 700}}},
        {"flipped", kFlipped, {{100, 900}, {300, 900}, {300, 700}}},
        {"reversed", kReversed, {{300, 700}, {300, 900}, {100, 900}}},
        {"flipped and reversed", kFlippedReversed, {{300, 700}, {100, 700}, {100, 900}}},
    };
    for (const Case& c : cases) {
        LineGeneratorFractal generator;
        Load(generator, {bump, {c.state, kStatic}});
        RecordingDC dc;
        generator.Draw(&dc, 100, 100, 500, 100, 0, 1);
        const std::vector<DrawCall> lines = dc.Only(DrawCall::Line);
        // The static side at level 0, then the model on the first side: two lines.
        ASSERT_EQ(lines.size(), 3u) << c.name;
        const auto near = [](CPoint a, CPoint b) {
            return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
        };
        EXPECT_TRUE(near(lines[0].points[0], {300, 700}) && near(lines[0].points[1], {500, 900}))
            << c.name << ": the static side";
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_TRUE(near(lines[k + 1].points[0], c.firstSide[k]) &&
                        near(lines[k + 1].points[1], c.firstSide[k + 1]))
                << c.name << " edge " << k << ": (" << lines[k + 1].points[0].x << ", "
                << lines[k + 1].points[0].y << ")-(" << lines[k + 1].points[1].x << ", "
                << lines[k + 1].points[1].y << ")";
        }
    }
}

// States read back from their flags; flags outside the states read as cut.
TEST(LineGenerator, StatesRoundTripThroughFlags) {
    for (const SegmentState& s :
         {kCut, kReplaced, kStatic, kReversed, kFlipped, kFlippedReversed}) {
        EXPECT_EQ(SegmentState::Of(s.Flag()), s);
    }
    EXPECT_EQ(SegmentState::Of(3), kCut);
    EXPECT_EQ(SegmentState::Of(2 | 4 | 8), kStatic); // a static segment has no orientation
    EXPECT_EQ(SegmentState::Of(-1), kCut);
}
