#include "fractals/figure_measures.h"

#include "fractals/kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

FractalScene SceneOf(const char* key, int depth) {
    FractalScene scene;
    scene.typeKey = key;
    const FractalKind* kind = FindKindByKey(key);
    scene.line = kind != nullptr ? kind->canvasLine : Line{};
    scene.depth = depth;
    return scene;
}

struct LevelCase {
    const char* key;
    std::vector<long long> pieces; // levels 0, 1, 2, ...
    double scale;                  // of level 1's pieces against the line
    bool curve;                    // the length is measured (else the area)
    double factor;                 // what the measure grows by from one level to the next
};

class LevelCounts : public ::testing::TestWithParam<LevelCase> {};

} // namespace

// The pieces of each level, their scale, and the length or area the level keeps against level
// 0, counted and by the model's formula.
TEST_P(LevelCounts, FollowTheModel) {
    const LevelCase& c = GetParam();
    const int depth = static_cast<int>(c.pieces.size()) - 1;
    const FigureMeasures measures = MeasureFigure(SceneOf(c.key, depth), 0.0);
    ASSERT_EQ(measures.levels.size(), c.pieces.size());
    for (int k = 0; k <= depth; ++k) {
        const LevelMeasure& level = measures.levels[k];
        EXPECT_EQ(level.level, k);
        EXPECT_EQ(level.pieces, c.pieces[k]) << c.key << " level " << k;
        const std::optional<double>& counted = c.curve ? level.length : level.area;
        const std::optional<double>& formula = c.curve ? level.lengthFormula : level.areaFormula;
        ASSERT_TRUE(counted.has_value()) << c.key << " level " << k;
        ASSERT_TRUE(formula.has_value()) << c.key << " level " << k;
        EXPECT_NEAR(*formula, std::pow(c.factor, k), 1e-4 * std::pow(c.factor, k)) << c.key;
        EXPECT_NEAR(*counted, *formula, 3e-3 * *formula) << c.key << " level " << k;
    }
    EXPECT_NEAR(measures.levels[1].largestScale, c.scale, 0.02 * c.scale) << c.key;
    EXPECT_EQ(measures.deepestLevel, depth);
}

// The pieces' perimeters grow by the sum of their ratios: 3/2 for the triangle, 8/3 for the
// carpet.
TEST(FigureMeasures, PerimetersOfThePieces) {
    for (const auto& [key, factor] : {std::pair{"Fract2", 1.5}, {"Fract5", 8.0 / 3.0}}) {
        const FigureMeasures measures = MeasureFigure(SceneOf(key, 3), 0.0);
        ASSERT_EQ(measures.levels.size(), 4u);
        for (int k = 0; k <= 3; ++k) {
            ASSERT_TRUE(measures.levels[k].perimeter.has_value()) << key;
            ASSERT_TRUE(measures.levels[k].perimeterFormula.has_value()) << key;
            EXPECT_NEAR(*measures.levels[k].perimeterFormula, std::pow(factor, k), 1e-3) << key;
            EXPECT_NEAR(*measures.levels[k].perimeter, std::pow(factor, k),
                        3e-3 * std::pow(factor, k))
                << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LevelCounts,
    ::testing::Values(LevelCase{"Fract2", {1, 3, 9, 27}, 0.5, false, 0.75},
                      LevelCase{"Fract5", {1, 8, 64, 512}, 1.0 / 3, false, 8.0 / 9},
                      LevelCase{"Fract14", {1, 8, 64, 512}, 1.0 / 3, false, 8.0 / 9},
                      LevelCase{"Fract10", {6, 12, 24, 48}, 1.0 / 18, true, 2.0 / 3}),
    [](const auto& info) { return std::string(info.param.key); });

// The Koch curve's model puts its fourth point at 66, so its pieces are not all a third: the
// scale is a range, and the length grows by the sum of its pieces' ratios, about 4/3.
TEST(FigureMeasures, KochCurveLengthGrowsByItsPiecesRatios) {
    const FigureMeasures measures = MeasureFigure(SceneOf("Fract8", 3), 0.0);
    ASSERT_EQ(measures.levels.size(), 4u);
    EXPECT_EQ(measures.levels[3].pieces, 256);
    EXPECT_LT(measures.levels[0].smallestScale, measures.levels[0].largestScale);
    ASSERT_TRUE(measures.levels[3].lengthFormula.has_value());
    EXPECT_NEAR(*measures.levels[3].lengthFormula, std::pow(4.0 / 3.0, 3), 0.02);
    EXPECT_NEAR(*measures.levels[3].length, *measures.levels[3].lengthFormula, 3e-3);
    EXPECT_FALSE(measures.levels[3].area.has_value());
}

namespace {

struct BoxCase {
    const char* key;
    int depth;
};

class BoxDimensions : public ::testing::TestWithParam<BoxCase> {};

} // namespace

// Where the similarity dimension holds, the boxes counted on the deepest pieces give it within
// 1 %, on a straight line (R^2 at least 0.999).
TEST_P(BoxDimensions, MatchTheSimilarityDimension) {
    const BoxCase& c = GetParam();
    const FigureMeasures measures = MeasureFigure(SceneOf(c.key, c.depth), 0.0);
    ASSERT_TRUE(measures.similarity.value.has_value()) << c.key;
    ASSERT_TRUE(measures.box.value.has_value()) << c.key << ": " << measures.box.reason;
    EXPECT_NEAR(*measures.box.value, *measures.similarity.value, 0.01 * *measures.similarity.value)
        << c.key;
    EXPECT_GE(measures.box.r2, 0.999) << c.key;
    // The counts grow as the boxes halve, and the fit lies over the smallest boxes.
    ASSERT_GE(measures.box.counts.size(), 6u);
    for (std::size_t i = 1; i < measures.box.counts.size(); ++i) {
        EXPECT_EQ(measures.box.counts[i].size, measures.box.counts[i - 1].size / 2);
        EXPECT_GE(measures.box.counts[i].count, measures.box.counts[i - 1].count);
    }
    EXPECT_EQ(measures.box.last, static_cast<int>(measures.box.counts.size()) - 1);
    EXPECT_GE(measures.box.last - measures.box.first + 1, 5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BoxDimensions,
                         ::testing::Values(BoxCase{"Fract2", 11}, BoxCase{"Fract5", 6},
                                           BoxCase{"Fract7", 10}, BoxCase{"Fract8", 8},
                                           BoxCase{"Fract9", 7}, BoxCase{"Fract10", 10},
                                           BoxCase{"Fract11", 10}, BoxCase{"Fract14", 6}),
                         [](const auto& info) { return std::string(info.param.key); });

// Sanity: a filled square counts as 2, a segment as 1, whatever its direction.
TEST(CountBoxes, SquareAndSegments) {
    const std::vector<MeasuredPiece> square = {{{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}}};
    const BoxDimension area = CountBoxes(square, 1000, 10);
    ASSERT_TRUE(area.value.has_value());
    EXPECT_NEAR(*area.value, 2.0, 0.02);
    EXPECT_GE(area.r2, 0.999);
    for (const MeasuredPiece& segment :
         {MeasuredPiece{{{0, 0}, {1000, 0}}}, MeasuredPiece{{{0, 0}, {600, 800}}},
          MeasuredPiece{{{3, 1000}, {5, 0}}}}) {
        const BoxDimension line = CountBoxes({segment}, 1000, 1);
        ASSERT_TRUE(line.value.has_value());
        EXPECT_NEAR(*line.value, 1.0, 0.02);
    }
    EXPECT_FALSE(CountBoxes(std::vector<MeasuredPiece>{}, 1000, 10).value.has_value());
}

// Work stopped from another thread ends at once, marked so.
TEST(FigureMeasures, CancelledWorkSaysSo) {
    std::atomic<bool> cancel{true};
    const FigureMeasures measures = MeasureFigure(SceneOf("Fract5", 5), 0.0, &cancel);
    EXPECT_TRUE(measures.cancelled);
    EXPECT_TRUE(measures.levels.empty());
}

// A window's pixels bound the table: no row after the first whose pieces are under a pixel;
// the boxes are counted deeper, on the deepest level within the pieces' bound.
TEST(FigureMeasures, TableStopsBelowAPixelAndBoxesGoDeeper) {
    const FigureMeasures measures = MeasureFigure(SceneOf("Fract5", 12), 100.0, nullptr, 300'000);
    EXPECT_EQ(measures.tableLevels, 6); // level k's squares are 3^-k of the line: 100 / 3^5 < 1
    EXPECT_LT(measures.levels[5].largestScale * 100.0, 1.0);
    EXPECT_GE(measures.levels[4].largestScale * 100.0, 1.0);
    EXPECT_EQ(measures.deepestLevel, 6); // 8^6 pieces; 8^7 would be too many
    EXPECT_EQ(MeasuresCsv(measures).size() -
                  std::string("level,pieces,scale,length,length_formula,area,area_formula,"
                              "perimeter,perimeter_formula\n")
                      .size(),
              MeasuresCsv(MeasureFigure(SceneOf("Fract5", 5), 0.0)).size() -
                  std::string("level,pieces,scale,length,length_formula,area,area_formula,"
                              "perimeter,perimeter_formula\n")
                      .size());
}

// The line generator's default, the quadratic Koch curve: five pieces a third long each, so the
// length grows by 5/3, counted and by the formula (its pieces only touch at corners).
TEST(FigureMeasures, LineGeneratorCountsItsSegments) {
    const FigureMeasures measures = MeasureFigure(SceneOf("Fract13", 3), 0.0);
    ASSERT_EQ(measures.levels.size(), 4u);
    for (int k = 0; k <= 3; ++k) {
        EXPECT_EQ(measures.levels[k].pieces, std::lround(5 * std::pow(5, k)));
        ASSERT_TRUE(measures.levels[k].length.has_value());
        ASSERT_TRUE(measures.levels[k].lengthFormula.has_value());
        EXPECT_NEAR(*measures.levels[k].lengthFormula, std::pow(5.0 / 3.0, k),
                    1e-4 * std::pow(5.0 / 3.0, k));
        EXPECT_NEAR(*measures.levels[k].length, *measures.levels[k].lengthFormula,
                    3e-3 * std::pow(5.0 / 3.0, k));
    }
    EXPECT_NEAR(measures.levels[1].largestScale, 1.0 / 9, 0.002);
}

// A model whose pieces overlap has no similarity dimension, and says why.
TEST(FigureMeasures, OverlappingModelSaysWhy) {
    const FigureMeasures measures = MeasureFigure(SceneOf("Fract12", 4), 0.0);
    EXPECT_FALSE(measures.similarity.value.has_value());
    EXPECT_NE(measures.similarity.reason.find("overlap"), std::string::npos);
    EXPECT_FALSE(measures.levels.front().lengthFormula.has_value());
}

// A self-affine grid has no similarity dimension; its counted boxes stand against the
// Bedford-McMullen formula instead (McMullen's 3 x 2 carpet: 1 + log(3/2) / log 3).
TEST(FigureMeasures, SelfAffineGridAgainstTheBedfordMcMullenFormula) {
    CustomModel model;
    FindKindByKey("Fract14")->loadDefaultModel(model);
    model.flags.RemoveAll();
    for (const int flag : {3, 2, 1, 0, 1, 0, 1, 0}) {
        model.flags.Add(flag);
    }
    FractalScene scene = SceneOf("Fract14", 13);
    scene.model = ShareModel(std::move(model));
    const FigureMeasures measures = MeasureFigure(scene, 0.0);
    EXPECT_FALSE(measures.similarity.value.has_value());
    EXPECT_NE(measures.similarity.reason.find("self-affine"), std::string::npos);
    ASSERT_TRUE(measures.selfAffine.has_value());
    EXPECT_NEAR(*measures.selfAffine, 1.0 + std::log(1.5) / std::log(3.0), 1e-12);
    ASSERT_TRUE(measures.box.value.has_value());
    EXPECT_NEAR(*measures.box.value, *measures.selfAffine, 0.01 * *measures.selfAffine);
    EXPECT_NE(MeasuresSummary(measures).find("bedford_mcmullen_dimension=1.3691"),
              std::string::npos);
}
