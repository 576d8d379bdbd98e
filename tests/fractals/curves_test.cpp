#include "fixture.h"
#include "fractals/curves.h"

#include <gtest/gtest.h>

using Points = std::vector<CPoint>;

namespace {

// Which side of the travel from a to b the point p lies on, in canvas terms (y up): > 0 left.
long long Side(CPoint a, CPoint b, CPoint p) {
    // Device y grows downwards, so the device cross product has the opposite sign.
    return -(static_cast<long long>(b.x - a.x) * (p.y - a.y) -
             static_cast<long long>(b.y - a.y) * (p.x - a.x));
}

} // namespace

TEST(KochCurve, DepthZeroDrawsTheModelOnTheLine) {
    Drawing<KochCurveFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 0, 0, 100, 0, 0, 0);
    EXPECT_EQ(drawing.Polylines(4),
              (std::vector<Points>{{{0, 1000}, {33, 1000}, {50, 971}, {66, 1000}, {100, 1000}}}));
    EXPECT_EQ(drawing.dc.Only(DrawCall::Line)[0].pen, (PenAttributes{PS_SOLID, 1, RGB(0, 0, 0)}));
}

TEST(KochCurve, LeftwardLineIsLaidFromTheStartTowardsLargerXWithPeakUp) {
    Drawing<KochCurveFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 100, 0, 0, 0, 0, 0);
    EXPECT_EQ(
        drawing.Polylines(4),
        (std::vector<Points>{{{100, 1000}, {133, 1000}, {150, 971}, {166, 1000}, {200, 1000}}}));
}

TEST(KochCurve, CutSubSegmentLeavesAGapFromDepthOne) {
    Drawing<KochCurveFractal> drawing;
    drawing.generator->flags.SetAt(1, 0);
    drawing.generator->Draw(&drawing.dc, 0, 0, 900, 0, 0, 2);
    EXPECT_EQ(drawing.dc.Counts().segments, 3 * 3 * 4);
    Drawing<KochCurveFractal> shallow;
    shallow.generator->flags.SetAt(1, 0);
    shallow.generator->Draw(&shallow.dc, 0, 0, 900, 0, 0, 0);
    EXPECT_EQ(shallow.dc.Counts().segments, 4);
}

TEST(KochSnowflake, DepthZeroIsAStarWithPeaksOutOfTheTriangle) {
    Drawing<KochSnowflakeFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 0, 0, 300, 0, 0, 0);
    const auto sides = drawing.Polylines(4);
    ASSERT_EQ(sides.size(), 3u);
    // The top side runs parallel to the line, 0.866 of its length above it, peak upwards.
    EXPECT_EQ(sides[0].front(), (CPoint{0, 740}));
    EXPECT_EQ(sides[0].back(), (CPoint{300, 740}));
    EXPECT_LT(sides[0][2].y, 740);
    // The third corner is the line's midpoint; every peak lies left of its side's travel,
    // which is outside the triangle.
    EXPECT_EQ(sides[1].front(), (CPoint{150, 1000}));
    for (const Points& side : sides) {
        EXPECT_GT(Side(side.front(), side.back(), side[2]), 0);
    }
}

TEST(SierpinskiCurve, DepthOneIsThreeHalfHexagonsOuterOnesMirrored) {
    Drawing<SierpinskiCurveFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 0, 0, 400, 0, 0, 1);
    const auto parts = drawing.Polylines(3);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].front(), (CPoint{0, 1000}));
    EXPECT_EQ(parts[0].back(), parts[1].front()); // joined end to end
    EXPECT_EQ(parts[1].back(), parts[2].front());
    EXPECT_EQ(parts[2].back(), (CPoint{400, 1000}));
    EXPECT_LT(Side(parts[0].front(), parts[0].back(), parts[0][1]), 0); // right
    EXPECT_GT(Side(parts[1].front(), parts[1].back(), parts[1][1]), 0); // left
    EXPECT_LT(Side(parts[2].front(), parts[2].back(), parts[2][1]), 0); // right
}

namespace {

struct CurveCount {
    const char* name;
    long long (*draw)(int depth); // segments drawn on (0,0)-(500,0)
    int depth;
    long long segments;
};

template <typename G> long long SegmentsOf(int depth) {
    Drawing<G> drawing;
    drawing.generator->Draw(&drawing.dc, 0, 0, 500, 0, 0, depth);
    return drawing.dc.Counts().segments;
}

class CurveCounts : public ::testing::TestWithParam<CurveCount> {};

} // namespace

TEST_P(CurveCounts, OnlyTheDeepestLevelIsDrawn) {
    EXPECT_EQ(GetParam().draw(GetParam().depth), GetParam().segments);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CurveCounts,
    ::testing::Values(CurveCount{"Sierpinski0", &SegmentsOf<SierpinskiCurveFractal>, 0, 3},
                      CurveCount{"Sierpinski3", &SegmentsOf<SierpinskiCurveFractal>, 3, 81},
                      CurveCount{"SierpinskiNegative", &SegmentsOf<SierpinskiCurveFractal>, -1, 0},
                      CurveCount{"Koch2", &SegmentsOf<KochCurveFractal>, 2, 64},
                      CurveCount{"KochNegative", &SegmentsOf<KochCurveFractal>, -1, 0},
                      CurveCount{"Snowflake2", &SegmentsOf<KochSnowflakeFractal>, 2, 192},
                      CurveCount{"SnowflakeNegative", &SegmentsOf<KochSnowflakeFractal>, -2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Curves, SubSegmentBeyondTheCanvasIsDrawnButNotSubdivided) {
    Drawing<KochCurveFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 2000, 0, 2900, 0, 0, 0);
    EXPECT_EQ(drawing.dc.Counts().segments, 4);
    Drawing<KochCurveFractal> deep;
    deep.generator->Draw(&deep.dc, 2000, 0, 2900, 0, 0, 3);
    EXPECT_EQ(deep.dc.Counts().segments, 0);
}

TEST(Curves, LineOfLengthZeroDrawsOnlyOnePixelPlace) {
    Drawing<KochCurveFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 50, 50, 50, 50, 0, 0);
    const auto lines = drawing.dc.Only(DrawCall::Line);
    ASSERT_EQ(lines.size(), 4u); // the model's four segments, each of length zero
    for (const DrawCall& line : lines) {
        EXPECT_EQ(line.points[0], (CPoint{50, 950}));
        EXPECT_EQ(line.points[1], (CPoint{50, 950}));
    }
}

// Sub-curves of a few pixels are laid out, with all of theirs, in doubles rather than by steps of
// their own. Above a pixel nothing is drawn as pixels, so a bounded curve draws what the exact one
// does; only a point lying within a float's rounding of a pixel's edge may land in the pixel
// beside.
TEST(SierpinskiCurve, SubCurvesOfAFewPixelsDrawWhatTheirOwnStepsWould) {
    RandomLines lines(1612, 30.0, 80.0);
    constexpr int kTrials = 1000;
    // Sub-curves at level 3 are of a few pixels, laid out with theirs at level 4.
    const Trials trials =
        BoundedAgainstExact<SierpinskiCurveFractal>(lines, kTrials, 4, 81 * 3, true);
    EXPECT_EQ(trials.different, 0) << "of " << kTrials;
    EXPECT_LE(trials.beside, kTrials / 100) << "of " << kTrials;
}

// The same for sub-curves near and under a pixel, drawn as their pixels: a parent drawn to depth
// 1 against each of its sub-curves by a step of its own.
TEST(SierpinskiCurve, SubCurvesNearAPixelInkWhatTheirOwnStepsWould) {
    RandomLines lines(17122026, 1.5, 5.0);
    Trials trials;
    int compared = 0;
    int inkedAsPixels = 0;
    constexpr int kTrials = 3000;
    for (int trial = 0; trial < kTrials; ++trial) {
        const RandomLines::Ends line = lines.Next();
        const std::vector<DrawCall> drawn = CallsOf<SierpinskiCurveFractal>(line, 1, true, false);

        WalkedByHand<SierpinskiCurveFractal> walked(line, 3);
        if (walked.parentTiny) {
            continue;
        }
        ++compared;
        walked.drawing.dc.calls.clear(); // a curve's parent draws nothing of its own at depth 1
        SierpinskiCurveFractal& curve = walked.Generator();
        const CanvasPoint p0 = walked.Point(0), p1 = walked.Point(1), p2 = walked.Point(2),
                          p3 = walked.Point(3);
        // The outer sub-curves are mirrored.
        curve.DrawLevel(p0.x, p0.y, p1.x, p1.y, 1, kSubLineCorrection, 1, 1);
        curve.DrawLevel(p1.x, p1.y, p2.x, p2.y, 0, kSubLineCorrection, 1, 1);
        curve.DrawLevel(p2.x, p2.y, p3.x, p3.y, 1, kSubLineCorrection, 1, 1);

        walked.CompareWith(drawn, trials);
        const auto& expected = walked.Calls();
        inkedAsPixels += !expected.empty() && expected.back().kind == DrawCall::Pixel ? 1 : 0;
    }
    EXPECT_GT(compared, kTrials / 2);
    EXPECT_GT(inkedAsPixels, kTrials / 6);
    EXPECT_LT(inkedAsPixels, compared - kTrials / 6); // and many as lines
    EXPECT_EQ(trials.different, 0) << "of " << compared;
    EXPECT_LE(trials.beside, kTrials / 500)
        << "of " << compared << "; " << inkedAsPixels << " as pixels";
}
