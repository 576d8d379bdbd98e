#include "fixture.h"
#include "fractals/cantor.h"
#include "fractals/pythagoras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <random>

using Points = std::vector<CPoint>;

namespace {

// Segments drawn on each device row.
std::map<int, int> SegmentsPerRow(const RecordingDC& dc) {
    std::map<int, int> rows;
    for (const DrawCall& line : dc.Only(DrawCall::Line)) {
        if (line.points[0].y == line.points[1].y) {
            ++rows[line.points[0].y];
        }
    }
    return rows;
}

} // namespace

TEST(CantorDust, EveryLevelIsDrawnEightUnitsAboveItsParent) {
    Drawing<CantorDustFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 0, 0, 900, 0, 0, 2);
    // 1 + 2 + 4 pieces of six segments each, at 8, 16 and 24 units up.
    EXPECT_EQ(SegmentsPerRow(drawing.dc), (std::map<int, int>{{992, 6}, {984, 12}, {976, 24}}));
    const auto pieces = drawing.Polylines(6);
    EXPECT_EQ(pieces[1].front(), (CPoint{0, 984}));
    EXPECT_EQ(pieces[1].back(), (CPoint{300, 984}));
}

TEST(CantorDust, FlagsDecideWhatIsDividedFurther) {
    Drawing<CantorDustFractal> allCut;
    for (int k = 0; k < 6; ++k) {
        allCut.generator->flags.SetAt(k, 0);
    }
    allCut.generator->Draw(&allCut.dc, 0, 0, 900, 0, 0, 4);
    EXPECT_EQ(allCut.dc.Counts().segments, 6); // only level 0

    Drawing<CantorDustFractal> allKept;
    for (int k = 0; k < 6; ++k) {
        allKept.generator->flags.SetAt(k, 1);
    }
    allKept.generator->Draw(&allKept.dc, 0, 0, 900, 0, 0, 3);
    const auto pieces = allKept.Polylines(6);
    ASSERT_EQ(pieces.size(), 4u); // one full-length piece per level
    for (const Points& piece : pieces) {
        EXPECT_EQ(piece.back().x - piece.front().x, 900);
    }

    Drawing<CantorDustFractal> negative;
    negative.generator->Draw(&negative.dc, 0, 0, 900, 0, 0, -3);
    EXPECT_EQ(negative.dc.Counts().segments, 6); // a step draws before it compares
}

TEST(CantorBars, DepthZeroFillsOneBarTenPixelsThickTenAboveTheLine) {
    Drawing<CantorBarsFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 0, 0, 100, 0, 0, 0);
    const auto lines = drawing.dc.Only(DrawCall::Line);
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines.front().points, (Points{{0, 980}, {0, 990}}));
    EXPECT_EQ(lines.back().points, (Points{{99, 980}, {99, 990}}));
}

TEST(CantorBars, LevelsGrowThickerAndRise) {
    Drawing<CantorBarsFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 0, 0, 900, 0, 0, 3);
    std::map<std::pair<int, int>, int> spans; // (top, bottom) of each column line
    for (const DrawCall& line : drawing.dc.Only(DrawCall::Line)) {
        ++spans[{line.points[0].y, line.points[1].y}];
    }
    // Bars 40, 30, 20 and 10 pixels thick from the top, with gaps of 13, 12 and 11.
    std::vector<std::pair<int, int>> rows;
    for (const auto& [span, count] : spans) {
        rows.push_back(span);
    }
    EXPECT_EQ(rows,
              (std::vector<std::pair<int, int>>{{854, 894}, {907, 937}, {949, 969}, {980, 990}}));
}

TEST(CantorBars, VerticalLineDrawsNoBars) {
    Drawing<CantorBarsFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 100, 0, 100, 300, 0, 3);
    EXPECT_EQ(drawing.dc.Counts().segments, 0);
}

TEST(CantorBars, BarFarWiderThanTheDeviceCostsNoMoreThanTheDevice) {
    Drawing<CantorBarsFractal> drawing;
    drawing.dc.SetClipBox({0, 0, 2000, 1000});
    drawing.generator->Draw(&drawing.dc, -1.0e9f, 0, 1.0e9f, 0, 0, 0);
    EXPECT_EQ(drawing.dc.Counts().segments, 2000);
}

TEST(PythagorasTree, DepthOneGrowsAHalfSizeFigureOnEachLegOfTheRoof) {
    Drawing<PythagorasTreeFractal> drawing;
    drawing.generator->Draw(&drawing.dc, 0, 0, 50, 0, 0, 1);
    const auto figures = drawing.Polylines(7);
    ASSERT_EQ(figures.size(), 3u);
    EXPECT_EQ(figures[0], (Points{{0, 1000},
                                  {50, 1000},
                                  {50, 950},
                                  {0, 950},
                                  {25, 925},
                                  {50, 950},
                                  {0, 950},
                                  {0, 1000}}));
    const Points left{{0, 950}, {25, 925}, {0, 900}, {-25, 925}, {-25, 900}};
    const Points right{{25, 925}, {50, 950}, {75, 925}, {50, 900}, {75, 900}};
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_LE(std::abs(figures[1][i].x - left[i].x), 1) << i;
        EXPECT_LE(std::abs(figures[1][i].y - left[i].y), 1) << i;
        EXPECT_LE(std::abs(figures[2][i].x - right[i].x), 1) << i;
        EXPECT_LE(std::abs(figures[2][i].y - right[i].y), 1) << i;
    }
}

TEST(PythagorasTree, FlagsCutWholeBranches) {
    struct Case {
        int left, right, depth;
        long long figures;
    };
    for (const Case c : {Case{1, 1, 3, 15}, Case{0, 1, 3, 4}, Case{1, 0, 3, 4}, Case{0, 0, 5, 1},
                         Case{1, 1, -1, 1}}) {
        Drawing<PythagorasTreeFractal> drawing;
        drawing.generator->flags.SetAt(0, c.left);
        drawing.generator->flags.SetAt(1, c.right);
        drawing.generator->Draw(&drawing.dc, 500, 0, 550, 0, 0, c.depth);
        EXPECT_EQ(drawing.dc.Counts().segments, 7 * c.figures)
            << c.left << c.right << " depth " << c.depth;
    }
}

// Branches of a few pixels are laid out, with all that grows on them, in doubles rather than by
// steps of their own. They must draw what their own steps draw; only a point lying within a
// float's rounding of a pixel's edge may land in the pixel beside.
TEST(PythagorasTree, BranchesSmallerThanAPixelInkWhatTheirOwnStepsWould) {
    RandomLines lines(17122026, 0.5, 1.5);
    Trials trials;
    int inkedByBranches = 0;
    constexpr int kTrials = 3000;
    for (int trial = 0; trial < kTrials; ++trial) {
        const RandomLines::Ends line = lines.Next();
        const std::vector<DrawCall> drawn = CallsOf<PythagorasTreeFractal>(line, 1, true, false);

        // The parent alone, then each branch by a step of its own.
        WalkedByHand<PythagorasTreeFractal> walked(line, 1);
        if (!walked.parentTiny) {
            PythagorasTreeFractal& tree = walked.Generator();
            const CanvasPoint p3 = walked.Point(3), p4 = walked.Point(4), p5 = walked.Point(5);
            tree.DrawLevel(p3.x, p3.y, p4.x, p4.y, kSubLineCorrection, 1, 1);
            tree.DrawLevel(p4.x, p4.y, p5.x, p5.y, kSubLineCorrection, 1, 1);
        }
        walked.CompareWith(drawn, trials);
        const auto& expected = walked.Calls();
        const bool branchesArePixels =
            expected.size() > walked.parentCalls && expected.back().kind == DrawCall::Pixel;
        inkedByBranches += branchesArePixels ? 1 : 0;
    }
    EXPECT_GT(inkedByBranches, kTrials / 4);
    EXPECT_EQ(trials.different, 0) << "of " << kTrials;
    EXPECT_LE(trials.beside, kTrials / 500) << "of " << kTrials;
}

// Above a pixel nothing is drawn as pixels, so a bounded tree draws what the exact one does, whose
// branches all take steps of their own.
TEST(PythagorasTree, BranchesOfAFewPixelsDrawWhatTheirOwnStepsWould) {
    RandomLines lines(20261217, 4.0, 9.0);
    constexpr int kTrials = 1000;
    const Trials trials =
        BoundedAgainstExact<PythagorasTreeFractal>(lines, kTrials, 3, 15 * 7, false);
    EXPECT_EQ(trials.different, 0) << "of " << kTrials;
    EXPECT_LE(trials.beside, kTrials / 500) << "of " << kTrials;
}
