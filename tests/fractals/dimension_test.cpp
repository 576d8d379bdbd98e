#include "fractals/kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The lookup gives null for an unknown key and is used unchecked here, so a case must name an
// existing kind.
CustomModel DefaultModel(std::string_view typeKey) {
    CustomModel model;
    FindKindByKey(typeKey)->loadDefaultModel(model);
    return model;
}

// A line generator's model: its points and each segment's state.
void SetCurve(CustomModel& model, const std::vector<std::pair<float, float>>& points,
              const std::vector<int>& flags) {
    model.points.RemoveAll();
    for (const auto& [x, y] : points) {
        model.points.Add({x, y, 1.0f});
    }
    model.flags.RemoveAll();
    for (const int flag : flags) {
        model.flags.Add(flag);
    }
}

ModelDimension Dimension(std::string_view typeKey, const CustomModel& model) {
    return DimensionOf(PiecesOf(FindKindByKey(typeKey)->levelOf(model)));
}

// Zero is a real result, as for a tree with a single branch left, so only a negative number can
// stand for no value.
struct DimensionCase {
    const char* name;
    const char* typeKey;
    std::function<void(CustomModel&)> edit; // from the kind's default model
    double expected; // negative: no value, the pieces overlap or do not shrink
};

class Dimensions : public ::testing::TestWithParam<DimensionCase> {};

} // namespace

// The default models have their textbook dimensions (the Koch curve's model puts its fourth point
// at 66, not 66.67, which makes it 1.265 rather than 1.262); cutting and keeping pieces changes
// them, and models whose pieces overlap or do not shrink have none.
TEST_P(Dimensions, OfTheModel) {
    const DimensionCase& c = GetParam();
    CustomModel model = DefaultModel(c.typeKey);
    // An empty edit means the default model as it is; calling an empty std::function would throw.
    if (c.edit) {
        c.edit(model);
    }
    const ModelDimension dimension = Dimension(c.typeKey, model);
    if (c.expected < 0) {
        // The value is read for the message only when the check fails, which is exactly when there
        // is one.
        EXPECT_FALSE(dimension.value.has_value()) << *dimension.value;
        EXPECT_FALSE(dimension.reason.empty());
    } else {
        // This must stop the test on failure, as the next line reads the value.
        ASSERT_TRUE(dimension.value.has_value()) << dimension.reason;
        // The tolerance is tight enough to tell the Koch model's 1.2648 from the textbook 1.2619.
        EXPECT_NEAR(*dimension.value, c.expected, 0.0005);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, Dimensions,
    ::testing::Values(DimensionCase{"Triangle", "Fract2", nullptr, 1.585},
                      DimensionCase{"TriangleWithOneCornerCut", "Fract2",
                                    [](CustomModel& m) { m.flags.SetAt(2, 0); }, 1.0},
                      DimensionCase{"TriangleWithItsApexMoved", "Fract2",
                                    [](CustomModel& m) {
                                        m.points.SetAt(2, {20.0f, 40.0f, 1.0f});
                                    },
                                    1.585},
                      DimensionCase{"Carpet", "Fract5", nullptr, 1.893},
                      DimensionCase{"CarpetWithItsCentreKept", "Fract5",
                                    [](CustomModel& m) { m.flags.SetAt(4, 1); }, 2.0},
                      DimensionCase{"SierpinskiCurve", "Fract7", nullptr, 1.585},
                      DimensionCase{"KochCurve", "Fract8", nullptr, 1.2648},
                      DimensionCase{"KochCurveWithoutItsPeak", "Fract8",
                                    [](CustomModel& m) {
                                        m.flags.SetAt(1, 0);
                                        m.flags.SetAt(2, 0);
                                    },
                                    0.6367},
                      DimensionCase{"KochCurveFoldedOntoItself", "Fract8",
                                    [](CustomModel& m) {
                                        m.points.SetAt(2, {50.0f, 60.0f, 1.0f});
                                        m.points.SetAt(1, {55.0f, 0.0f, 1.0f});
                                    },
                                    -1},
                      DimensionCase{"KochSnowflake", "Fract9", nullptr, 1.2648},
                      DimensionCase{"CantorDust", "Fract10", nullptr, 0.631},
                      DimensionCase{"CantorBarsAllKept", "Fract11",
                                    [](CustomModel& m) {
                                        for (int k = 0; k < 6; ++k)
                                            m.flags.SetAt(k, 1);
                                    },
                                    -1},
                      DimensionCase{"CantorWithOverlappingRuns", "Fract10",
                                    [](CustomModel& m) {
                                        m.points.SetAt(2, {90.0f, 0.0f, 1.0f});
                                    },
                                    -1},
                      // Its crown is the Levy C curve, whose two halves overlap: 2 is only a bound.
                      DimensionCase{"PythagorasTree", "Fract12", nullptr, -1},
                      DimensionCase{"PythagorasTreeOneBranch", "Fract12",
                                    [](CustomModel& m) { m.flags.SetAt(1, 0); }, 0.0},
                      // A curve's pieces overlap where it runs along or across itself, not where
                      // it touches itself at corners: the quadratic Koch curve (the default, its
                      // points floats a little off the thirds) and the Heighway dragon touch; the
                      // Levy curve runs along itself, and a loop crosses itself.
                      DimensionCase{"QuadraticKochCurve", "Fract13", nullptr, 1.465},
                      DimensionCase{"HeighwayDragon", "Fract13",
                                    [](CustomModel& m) {
                                        SetCurve(m, {{0, 0}, {50, 50}, {100, 0}}, {1, 1 | 8});
                                    },
                                    2.0},
                      DimensionCase{"MinkowskiSausage", "Fract13",
                                    [](CustomModel& m) {
                                        SetCurve(m,
                                                 {{0, 0},
                                                  {25, 0},
                                                  {25, 25},
                                                  {50, 25},
                                                  {50, 0},
                                                  {50, -25},
                                                  {75, -25},
                                                  {75, 0},
                                                  {100, 0}},
                                                 std::vector<int>(8, 1));
                                    },
                                    1.5},
                      DimensionCase{"LevyCurve", "Fract13",
                                    [](CustomModel& m) {
                                        SetCurve(m, {{0, 0}, {50, 50}, {100, 0}}, {1, 1});
                                    },
                                    -1},
                      DimensionCase{
                          "CurveCrossingItself", "Fract13",
                          [](CustomModel& m) {
                              SetCurve(m, {{0, 0}, {60, 30}, {40, 30}, {100, 0}}, {1, 1, 1});
                          },
                          -1}),
    [](const auto& info) { return std::string(info.param.name); });

// What the construction of each kind's default model says, as it always has: its pieces, the
// largest one's scale (which sets how much deeper a zoom draws), the depth drawn at ten times
// and a tenth, and whether it is self-affine.
TEST(Constructions, OfTheDefaultModels) {
    struct Case {
        const char* typeKey;
        int replaced;
        int statics;
        double largest;
    };
    const Case cases[] = {
        {"Fract2", 3, 0, 0.5},        {"Fract5", 8, 0, 1.0 / 3.0},
        {"Fract7", 3, 0, 0.5},        {"Fract8", 4, 0, 0.34},
        {"Fract9", 4, 0, 0.34},       {"Fract10", 2, 0, 1.0 / 3.0},
        {"Fract11", 2, 0, 1.0 / 3.0}, {"Fract12", 2, 0, std::sqrt(0.5)},
        {"Fract13", 5, 0, 1.0 / 3.0}, {"Fract14", 8, 0, 1.0 / 3.0},
    };
    ASSERT_EQ(std::size(cases), FractalKinds().size());
    for (const Case& c : cases) {
        const Construction level = FindKindByKey(c.typeKey)->levelOf(DefaultModel(c.typeKey));
        int replaced = 0, statics = 0;
        for (const LevelPiece& piece : level.pieces) {
            (piece.part == PiecePart::Replaced ? replaced : statics) += 1;
        }
        EXPECT_EQ(replaced, c.replaced) << c.typeKey;
        EXPECT_EQ(statics, c.statics) << c.typeKey;
        EXPECT_NEAR(LargestPieceRatio(level), c.largest, 1e-6) << c.typeKey;
        EXPECT_FALSE(IsSelfAffine(level)) << c.typeKey;
        for (const double zoom : {10.0, 0.1}) {
            EXPECT_EQ(DepthFollowingZoom(c.typeKey, nullptr, 6, zoom),
                      DepthForZoom(6, zoom, c.largest))
                << c.typeKey << " at " << zoom;
        }
    }
    // A grid of 4 columns and 3 rows is self-affine.
    CustomModel grid = DefaultModel("Fract14");
    grid.flags[0] = 4;
    EXPECT_TRUE(IsSelfAffine(FindKindByKey("Fract14")->levelOf(grid)));
}
