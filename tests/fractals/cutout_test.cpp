/*
 * Checks two fractals that paint filled polygons, a triangle split in three and a square split
 * into a three by three grid. The tests with fixed lines change a model's points or flags first,
 * then call Draw and compare the recorded polygons with corners worked out by hand; a device row
 * is 1000 minus the canvas y, rounded down. The last two tests deal with small cells: one holds
 * bounded drawings against exact ones, the other calls BoxFractal's pixel helpers directly and
 * compares them with a plain search over the same grid.
 */
#include "fixture.h"
#include "fractals/cutout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using Corners = std::vector<CPoint>;

TEST(Triangle, DepthZeroFillsTheMappedModel) {
    Drawing<SierpinskiTriangleFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 0, 0, 500, 0, 0, 0);
    // The apex is 500 x 0.866 = 433.01 high, and 1000 - 433.01 = 566.99 lands in row 566 because
    // rounding goes down.
    EXPECT_EQ(drawing.Polygons(), (std::vector<Corners>{{{0, 1000}, {500, 1000}, {250, 566}}}));
}

TEST(Triangle, DepthOneFillsTheThreeCornerTrianglesInOrder) {
    Drawing<SierpinskiTriangleFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 0, 0, 500, 0, 0, 1);
    EXPECT_EQ(drawing.Polygons(), (std::vector<Corners>{{{0, 1000}, {250, 1000}, {125, 783}},
                                                        {{250, 1000}, {500, 1000}, {375, 783}},
                                                        {{125, 783}, {375, 783}, {250, 566}}}));
}

TEST(Triangle, VerticalLineTurnsTheApexTowardsSmallerX) {
    Drawing<SierpinskiTriangleFractal> drawing;
    // The apex lies left of the travel, so an upward line puts it about 260 units towards smaller
    // x, near x = -160.
    drawing.generator->Draw(&drawing.dc, 100, 0, 100, 300, 0, 0);
    const Corners corners = drawing.Polygons().at(0);
    EXPECT_EQ(corners[0], (CPoint{100, 1000}));
    EXPECT_EQ(corners[1], (CPoint{100, 700}));
    EXPECT_LT(corners[2].x, 100);
}

TEST(Triangle, LeftwardLineIsLaidTowardsLargerX) {
    Drawing<SierpinskiTriangleFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 500, 0, 0, 0, 0, 0);
    // The length of 500 is laid from the start at x = 500, which gives 1000 although the line ends
    // at 0.
    EXPECT_EQ(drawing.Polygons().at(0)[1], (CPoint{1000, 1000}));
}

TEST(Triangle, SkewedModelGivesASkewedGasket) {
    Drawing<SierpinskiTriangleFractal> drawing;
    // On a base of 100 the sides' midpoints are (10, 30) and (60, 30), both in device row 970.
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

// A divided figure is not painted itself, so the counts are powers and not sums: depth 4 gives 81
// triangles, not 1 + 3 + 9 + 27 + 81 = 121.
TEST_P(CutOutCounts, OnlyTheRequestedDepthIsPainted) {
    Drawing<SierpinskiTriangleFractal> triangle;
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
                             // Test names may not hold a minus sign, so depth -1 becomes "Minus1".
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
    // The order is the top row, the middle left cell, the bottom row, then the middle right cell.
    // Each start is the cell's lower left corner, so the top row begins 200 units up, at 800.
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
    Drawing<SierpinskiTriangleFractal> triangle;
    for (int k = 0; k < 3; ++k) {
        triangle.generator->flags.SetAt(k, 0);
    }
    // The whole triangle is above the requested depth and is not painted, and with each part cut
    // nothing is left to reach it.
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
    // The flags stay intact here, so the missing fourth corner alone must stop the filling.
    threePoints.generator->points.SetSize(3);
    threePoints.generator->Draw(&threePoints.dc, 0, 0, 300, 0, 0, 2);
    EXPECT_TRUE(threePoints.Polygons().empty()); // no quadrilateral to fill

    Drawing<SierpinskiTriangleFractal> onePoint;
    onePoint.generator->points.SetSize(1);
    onePoint.generator->Draw(&onePoint.dc, 0, 0, 300, 0, 0, 2);
    EXPECT_TRUE(onePoint.Polygons().empty());
}

TEST(CutOut, ZeroLengthBaseDrawsNothing) {
    Drawing<SierpinskiTriangleFractal> drawing;
    // Point 1 now coincides with point 0, so the model's base has no length to scale to the line.
    // The check is on every recorded call, not just polygons.
    drawing.generator->points.SetAt(1, {0, 0, 1});
    drawing.generator->Draw(&drawing.dc, 0, 0, 500, 0, 0, 8);
    EXPECT_TRUE(drawing.dc.calls.empty());
}

// Cells of a few pixels at the drawing level are laid out from their parent, in doubles, rather
// than by steps of their own. Above a pixel nothing is drawn as pixels, so the bounded carpet must
// draw what the exact one does; only a point lying within a float's rounding of a pixel's edge
// may land in the pixel beside.
TEST(BoxFractal, CellsOfAFewPixelsDrawWhatTheirOwnStepsWould) {
    // Three divisions by 3 turn lines of 30 to 80 pixels into cells of about 1.1 to 3 pixels,
    // small but still above a pixel.
    RandomLines lines(1712, 30.0, 80.0);
    constexpr int kTrials = 400;
    const Trials trials = BoundedAgainstExact<BoxFractal>(lines, kTrials, 3, 8 * 8 * 8, true);
    EXPECT_EQ(trials.different, 0) << "of " << kTrials;
    EXPECT_LE(trials.beside, kTrials / 100) << "of " << kTrials;
}

// The pixels of cells smaller than a pixel come from the device pixels of their 4 x 4 grid: the
// start of every edge of a kept cell's outline that ends in another pixel, each pixel once. Both
// ways of finding them are held against that rule, on small grids turned every way, grids
// spanning more pixels than the fast way handles, and every set of kept cells.
TEST(BoxFractal, GridPixelsAreTheStartsOfKeptEdgesThatLeaveTheirPixel) {
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Packs the row into the high half and the column into the low half. Going through 32 unsigned
    // bits keeps a negative x from spilling its sign into the row, so two keys are equal exactly
    // when the pixels are.
    const auto key = [](CPoint p) {
        return (std::uint64_t{static_cast<std::uint32_t>(p.y)} << 32) |
               static_cast<std::uint32_t>(p.x);
    };
    // The helpers may return pixels in any order, so both sides are sorted. Duplicates are kept,
    // which makes a pixel reported twice fail the comparison.
    const auto sorted = [](std::vector<CPoint> pixels) {
        std::sort(pixels.begin(), pixels.end(),
                  [](CPoint a, CPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        return pixels;
    };
    int fastOnes = 0;
    int wideOnes = 0;
    constexpr int kGrids = 20000;
    for (int trial = 0; trial < kGrids; ++trial) {
        const unsigned kept = static_cast<unsigned>(random()) & 0x1ffu;
        // Every tenth grid spans up to 12 pixels, the others under 4.
        const double span = trial % 10 == 0 ? 4.0 : 1.3;
        const double turn = unit(random) * 6.283185307179586;
        // The second axis is up to 1.5 radians to either side of the first, so grids range from
        // nearly flat to nearly square, in both orientations.
        const double skew = turn + (unit(random) - 0.5) * 3.0;
        // The 0.05 keeps a step from vanishing: with a span of 1.3, three steps cover 0.065 to
        // 1.365 pixels.
        const double u = (0.05 + unit(random)) * span / 3.0;
        const double v = (0.05 + unit(random)) * span / 3.0;
        const double originX = -20.0 + unit(random) * 40.0;
        const double originY = -20.0 + unit(random) * 40.0;
        CPoint grid[16];
        std::uint64_t pixelOf[16];
        for (int along = 0; along < 4; ++along) {
            for (int away = 0; away < 4; ++away) {
                const int i = along * 4 + away;
                // Origins can be negative, so floor is needed: a bare cast would put both -0.5 and
                // 0.5 in pixel 0.
                grid[i] = {static_cast<int>(std::floor(originX + along * u * std::cos(turn) +
                                                       away * v * std::cos(skew))),
                           static_cast<int>(std::floor(originY + along * u * std::sin(turn) +
                                                       away * v * std::sin(skew)))};
                pixelOf[i] = key(grid[i]);
            }
        }
        std::vector<CPoint> expected;
        for (int k = 0; k < 9; ++k) {
            if ((kept >> k & 1u) == 0) {
                continue;
            }
            const int c = k % 3;
            // Cells are numbered from the top row down while grid rows count up from the base.
            // Cell 0 is column 0, row 2, and its closed outline runs through grid points 2, 6, 7,
            // 3, 2.
            const int r = 2 - k / 3;
            const int outline[5] = {c * 4 + r, (c + 1) * 4 + r, (c + 1) * 4 + r + 1, c * 4 + r + 1,
                                    c * 4 + r};
            for (int e = 0; e < 4; ++e) {
                const CPoint from = grid[outline[e]];
                // A cell lying wholly inside one pixel adds nothing, since none of its edges
                // leaves that pixel.
                if (!(from == grid[outline[e + 1]]) &&
                    std::find(expected.begin(), expected.end(), from) == expected.end()) {
                    expected.push_back(from);
                }
            }
        }
        expected = sorted(expected);
        const BoxFractal::KeptEdges edges = BoxFractal::KeptEdgesOf(kept);
        // Sixteen places are enough, as the pixels are distinct and come from sixteen grid points.
        CPoint pixels[16];
        const int count = BoxFractal::KeptCellPixels(pixelOf, edges, pixels);
        ASSERT_EQ(sorted({pixels, pixels + count}), expected) << "grid " << trial;
        __m128i pair[8];
        for (int j = 0; j < 8; ++j) {
            // The intrinsic takes its highest lane first, so from the lowest up each register
            // holds x, y of one point and x, y of the next.
            pair[j] =
                _mm_set_epi32(grid[2 * j + 1].y, grid[2 * j + 1].x, grid[2 * j].y, grid[2 * j].x);
        }
        // A negative count means the grid is too wide for this way, not that it failed; the
        // general result above has already been checked.
        const int fast = BoxFractal::KeptPairPixels(pair, edges, pixels);
        if (fast < 0) {
            ++wideOnes;
            continue;
        }
        ++fastOnes;
        ASSERT_EQ(sorted({pixels, pixels + fast}), expected) << "grid " << trial;
    }
    // Without these bounds the test could pass with one way hardly tried. Of 20000 grids, over
    // 10000 must go the fast way and over 400 must be refused by it.
    EXPECT_GT(fastOnes, kGrids / 2);
    EXPECT_GT(wideOnes, kGrids / 50); // the wide grids go the general way
}
