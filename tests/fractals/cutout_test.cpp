#include "cutout.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using Corners = std::vector<CPoint>;

TEST(Triangle, DepthZeroFillsTheMappedModel) {
    Drawing<FractalGenerator> drawing;
    drawing.generator->Draw(&drawing.dc, 0, 0, 500, 0, 0, 0);
    EXPECT_EQ(drawing.Polygons(), (std::vector<Corners>{{{0, 1000}, {500, 1000}, {250, 566}}}));
}

TEST(Triangle, DepthOneFillsTheThreeCornerTrianglesInOrder) {
    Drawing<FractalGenerator> drawing;
    drawing.generator->Draw(&drawing.dc, 0, 0, 500, 0, 0, 1);
    EXPECT_EQ(drawing.Polygons(), (std::vector<Corners>{{{0, 1000}, {250, 1000}, {125, 783}},
                                                        {{250, 1000}, {500, 1000}, {375, 783}},
                                                        {{125, 783}, {375, 783}, {250, 566}}}));
}

TEST(Triangle, VerticalLineTurnsTheApexTowardsSmallerX) {
    Drawing<FractalGenerator> drawing;
    drawing.generator->Draw(&drawing.dc, 100, 0, 100, 300, 0, 0);
    const Corners corners = drawing.Polygons().at(0);
    EXPECT_EQ(corners[0], (CPoint{100, 1000}));
    EXPECT_EQ(corners[1], (CPoint{100, 700}));
    EXPECT_LT(corners[2].x, 100);
}

TEST(Triangle, LeftwardLineIsLaidTowardsLargerX) {
    Drawing<FractalGenerator> drawing;
    drawing.generator->Draw(&drawing.dc, 500, 0, 0, 0, 0, 0);
    EXPECT_EQ(drawing.Polygons().at(0)[1], (CPoint{1000, 1000}));
}

TEST(Triangle, SkewedModelGivesASkewedGasket) {
    Drawing<FractalGenerator> drawing;
    drawing.generator->points.SetAt(2, {20, 60, 1});
    drawing.generator->Draw(&drawing.dc, 0, 0, 100, 0, 0, 1);
    const auto polygons = drawing.Polygons();
    ASSERT_EQ(polygons.size(), 3u);
    // The apex triangle stands between the midpoints of the skewed sides.
    EXPECT_EQ(polygons[2][0], (CPoint{10, 970}));
    EXPECT_EQ(polygons[2][1], (CPoint{60, 970}));
}

namespace {

struct CountCase {
    int depth;
    std::size_t triangles; // 3^depth
    std::size_t boxes;     // 8^depth
};

class CutOutCounts : public ::testing::TestWithParam<CountCase> {};

} // namespace

TEST_P(CutOutCounts, OnlyTheRequestedDepthIsPainted) {
    Drawing<FractalGenerator> triangle;
    triangle.generator->Draw(&triangle.dc, 0, 0, 500, 0, 0, GetParam().depth);
    EXPECT_EQ(triangle.Polygons().size(), GetParam().triangles);
    Drawing<BoxFractal> box;
    box.generator->Draw(&box.dc, 0, 0, 500, 0, 0, GetParam().depth);
    EXPECT_EQ(box.Polygons().size(), GetParam().boxes);
}

INSTANTIATE_TEST_SUITE_P(Depths, CutOutCounts,
                         ::testing::Values(CountCase{0, 1, 1}, CountCase{1, 3, 8},
                                           CountCase{2, 9, 64}, CountCase{4, 81, 4096},
                                           CountCase{-1, 0, 0}),
                         [](const auto& info) {
                             const int depth = info.param.depth;
                             return (depth < 0 ? "Minus" : "") + std::to_string(std::abs(depth));
                         });

TEST(Box, DepthOneVisitsTheEightOuterCellsCentreLast) {
    Drawing<BoxFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 0, 0, 300, 0, 0, 1);
    std::vector<CPoint> starts;
    for (const Corners& corners : drawing.Polygons()) {
        starts.push_back(corners[0]);
        EXPECT_EQ(corners[1].x - corners[0].x, 100); // side 100
        EXPECT_EQ(corners[0].y - corners[3].y, 100);
    }
    EXPECT_EQ(starts, (std::vector<CPoint>{{0, 800},
                                           {100, 800},
                                           {200, 800},
                                           {0, 900},
                                           {0, 1000},
                                           {100, 1000},
                                           {200, 1000},
                                           {200, 900}}));
}

TEST(Box, KeepingTheCentreVisitsItLast) {
    Drawing<BoxFractal> drawing;
    drawing.generator->flags.SetAt(4, 1);
    drawing.generator->Draw(&drawing.dc, 0, 0, 300, 0, 0, 1);
    const auto polygons = drawing.Polygons();
    ASSERT_EQ(polygons.size(), 9u);
    EXPECT_EQ(polygons.back()[0], (CPoint{100, 900}));
}

TEST(CutOut, AllFlagsCutFillNothingFromDepthOne) {
    Drawing<FractalGenerator> triangle;
    for (int k = 0; k < 3; ++k) {
        triangle.generator->flags.SetAt(k, 0);
    }
    triangle.generator->Draw(&triangle.dc, 0, 0, 500, 0, 0, 3);
    EXPECT_TRUE(triangle.Polygons().empty());
}

TEST(CutOut, StartBeyondTheCanvasDrawsOnlyAtDepthZero) {
    for (const auto& [x1, y1] : {std::pair{2000.0f, 0.0f}, std::pair{0.0f, 1000.0f}}) {
        Drawing<BoxFractal> shallow;
        shallow.generator->Draw(&shallow.dc, x1, y1, x1 + 300, y1, 0, 0);
        EXPECT_EQ(shallow.Polygons().size(), 1u);
        Drawing<BoxFractal> deep;
        deep.generator->Draw(&deep.dc, x1, y1, x1 + 300, y1, 0, 2);
        EXPECT_TRUE(deep.Polygons().empty());
    }
}

TEST(CutOut, ShortModelsDrawWhatTheyCanAndNeverReadPastTheirLists) {
    Drawing<BoxFractal> noFlags;
    noFlags.generator->flags.RemoveAll();
    noFlags.generator->Draw(&noFlags.dc, 0, 0, 300, 0, 0, 2);
    EXPECT_TRUE(noFlags.Polygons().empty()); // a missing flag reads as cut

    Drawing<BoxFractal> threePoints;
    threePoints.generator->points.SetSize(3);
    threePoints.generator->Draw(&threePoints.dc, 0, 0, 300, 0, 0, 2);
    EXPECT_TRUE(threePoints.Polygons().empty()); // no quadrilateral to fill

    Drawing<FractalGenerator> onePoint;
    onePoint.generator->points.SetSize(1);
    onePoint.generator->Draw(&onePoint.dc, 0, 0, 300, 0, 0, 2);
    EXPECT_TRUE(onePoint.Polygons().empty());
}

TEST(CutOut, ZeroLengthBaseDrawsNothing) {
    Drawing<FractalGenerator> drawing;
    drawing.generator->points.SetAt(1, {0, 0, 1});
    drawing.generator->Draw(&drawing.dc, 0, 0, 500, 0, 0, 8);
    EXPECT_TRUE(drawing.dc.calls.empty());
}

// Cells of a few pixels at the drawing level are laid out from their parent, in doubles, rather
// than by steps of their own. Above a pixel nothing is drawn as pixels, so the bounded carpet must
// draw what the exact one does; only a point lying within a float's rounding of a pixel's edge
// may land in the pixel beside.
TEST(BoxFractal, CellsOfAFewPixelsDrawWhatTheirOwnStepsWould) {
    RandomLines lines(1712, 30.0, 80.0);
    int differing = 0;
    constexpr int kTrials = 400;
    for (int trial = 0; trial < kTrials; ++trial) {
        // Every fourth line is vertical, whose cells run along lines a hair's breadth either
        // side of vertical.
        const RandomLines::Ends line = lines.Next(trial % 4 == 0);
        const bool precise = trial % 2 == 1;
        const auto exact = CallsOf<BoxFractal>(line, 3, false, precise);
        const auto bounded = CallsOf<BoxFractal>(line, 3, true, precise);
        differing += exact.size() == 8 * 8 * 8 && SameCalls(exact, bounded) ? 0 : 1;
    }
    EXPECT_LE(differing, kTrials / 100) << "of " << kTrials;
}
