#include "custom_models.h"
#include "filling_lines.h"
#include "fractals/draw_fractal.h"
#include "fractals/kinds.h"
#include "platform/counting_dc.h"
#include "recording_dc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

DrawCounts CountsOf(const FractalInputs& inputs) {
    CountingDC dc(inputs.windowWidth, inputs.windowHeight);
    DrawFractal(dc, inputs);
    return dc.Counts();
}

FractalInputs InputsOf(std::string_view typeKey, Line line, int depth, bool exact) {
    FractalInputs inputs = FillingInputs(kFillingLines[0], depth, exact);
    inputs.scene.typeKey = typeKey;
    inputs.scene.line = line;
    return inputs;
}

class BoundedKinds : public ::testing::TestWithParam<FillingLine> {};

} // namespace

TEST_P(BoundedKinds, StopGrowingOnceFiguresReachAPixel) {
    const FillingLine& kind = GetParam();
    const DrawCounts atDepth = CountsOf(FillingInputs(kind, kind.testDepth + 8, false));
    const DrawCounts deep = CountsOf(FillingInputs(kind, 40, false));
    const DrawCounts deepest =
        CountsOf(FillingInputs(kind, std::numeric_limits<int>::max(), false));
    EXPECT_EQ(deep.Total(), atDepth.Total());
    EXPECT_EQ(deepest.Total(), atDepth.Total());
}

INSTANTIATE_TEST_SUITE_P(Kinds, BoundedKinds, ::testing::ValuesIn(kFillingLines),
                         [](const auto& info) { return std::string(info.param.typeKey); });

TEST(Bounded, LargeFiguresAreDrawnExactlyAsBefore) {
    for (const FillingLine& kind : kFillingLines) {
        RecordingDC exact;
        DrawFractal(exact, FillingInputs(kind, 3, true));
        RecordingDC bounded;
        DrawFractal(bounded, FillingInputs(kind, 3, false));
        ASSERT_GT(exact.calls.size(), 3u) << kind.typeKey;
        ASSERT_EQ(exact.calls.size(), bounded.calls.size()) << kind.typeKey;
        for (std::size_t i = 0; i < exact.calls.size(); ++i) {
            EXPECT_EQ(exact.calls[i].points, bounded.calls[i].points) << kind.typeKey << " " << i;
        }
    }
}

TEST(Bounded, FiguresThatCannotReachTheCanvasCostNothing) {
    for (const FractalKind& kind : FractalKinds()) {
        const DrawCounts counts =
            CountsOf(InputsOf(kind.typeKey, {-90000, -90000, -89000, -90000}, 10, false));
        // Only the labels and at most the first figure, which is drawn before anything is tested.
        EXPECT_LE(counts.Total(), 3 + 1 + 6 * 7) << kind.typeKey;
    }
}

TEST(Bounded, LineDoubledToTheLimitStillCostsOnlyWhatIsSeen) {
    for (const FractalKind& kind : FractalKinds()) {
        const FractalInputs huge = InputsOf(kind.typeKey, {0, 0, 1 << 28, 0}, 40, false);
        CountingDC dc(huge.windowWidth, huge.windowHeight);
        const FractalDrawn drawn = DrawFractal(dc, huge);
        EXPECT_FALSE(drawn.budgetReached) << kind.typeKey;
        EXPECT_LT(dc.Counts().Total(), 4'000'000) << kind.typeKey;
    }
}

TEST(Bounded, BudgetStopsModelsWhosePartsDoNotShrink) {
    // Both roof legs as long as the base and lying on it: every branch is the trunk again.
    const CustomModel model = ModelOf({{0, 0, 1},
                                       {50, 0, 1},
                                       {50, 50, 1},
                                       {0, 0, 1},
                                       {50, 0, 1},
                                       {0, 0, 1},
                                       {0, 50, 1},
                                       {0, 0, 1}},
                                      {1, 1});
    FractalInputs inputs = InputsOf("Fract12", {100, 0, 300, 0}, 1'000'000, false);
    inputs.scene.model = ShareModel(model);
    inputs.workBudget = 20'000;
    RecordingDC dc;
    const FractalDrawn drawn = DrawFractal(dc, inputs);
    EXPECT_TRUE(drawn.budgetReached);
    // The labels, the budget, and at most one figure beyond it.
    EXPECT_LE(dc.Counts().Total(), 3 + 20'000 + 7);
}

TEST(Bounded, EndlessChainsStopAtTheDeepestLevel) {
    // One leg equal to the base: a single chain of figures on the same line.
    const CustomModel model =
        ModelOf({{0, 0, 1}, {50, 0, 1}, {50, 50, 1}, {0, 0, 1}, {50, 0, 1}, {0, 60, 1}}, {1, 0});
    for (const bool exact : {false, true}) {
        FractalInputs inputs =
            InputsOf("Fract12", {100, 0, 300, 0}, std::numeric_limits<int>::max(), exact);
        inputs.scene.model = ShareModel(model);
        const DrawCounts counts = CountsOf(inputs);
        EXPECT_EQ(counts.segments, 5LL * (kDeepestLevel + 1)) << exact;
    }
}

TEST(Bounded, ModelsOfNaNAndInfinityEndWithoutDrawing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const FractalKind& kind : FractalKinds()) {
        for (const float bad : {nan, inf, -inf}) {
            CustomModel model;
            for (int i = 0; i < 9; ++i) {
                model.points.Add({i == 1 ? bad : 10.0f * i, bad, 1});
                model.flags.Add(1);
            }
            FractalInputs inputs = InputsOf(kind.typeKey, {0, 0, 500, 0}, 50, false);
            inputs.scene.model = ShareModel(model);
            EXPECT_EQ(CountsOf(inputs).Total(), 3) << kind.typeKey << " " << bad;
        }
    }
}

TEST(Bounded, StepsThatDrawNothingCountAgainstTheBudget) {
    // A triangle whose apex lies far away never shrinks below a pixel, and a cut-out kind draws
    // nothing above its depth: only counting the steps ends such a drawing.
    const CustomModel model =
        ModelOf({{0, 0, 1}, {100, 0, 1}, {50, 1.0e30f, 1}, {0, 0, 1}}, {1, 1, 1});
    FractalInputs inputs = InputsOf("Fract2", {0, 0, 500, 0}, 60, false);
    inputs.scene.model = ShareModel(model);
    inputs.workBudget = 100'000;
    RecordingDC dc;
    const FractalDrawn drawn = DrawFractal(dc, inputs);
    EXPECT_TRUE(drawn.budgetReached);
    EXPECT_LE(dc.Counts().Total(), 3 + 100'000);
}

TEST(Bounded, ExactDrawingsStopAtTheirBudgetToo) {
    FractalInputs inputs = FillingInputs(kFillingLines[1], 30, true);
    inputs.workBudget = 100'000;
    CountingDC dc(inputs.windowWidth, inputs.windowHeight);
    const FractalDrawn drawn = DrawFractal(dc, inputs);
    EXPECT_TRUE(drawn.budgetReached);
    EXPECT_LE(dc.Counts().Total(), 3 + 100'000);
}

// Whether a figure's parts are under a pixel is told from the square of its size where that is
// far from the edge: the answer must be the root's everywhere, at the edge, at the ratios' and
// sizes' extremes, and for sizes that are not finite.
TEST(Bounded, PartsAreTinyAnswersAsTheRootDoes) {
    DrawingBudget budget;
    budget.Begin(nullptr, 1000, true, nullptr);
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double sizes[] = {0.0,    1e-310, 3e-162, 1e-160, 0.3,      0.99,      1.0,
                            1.0049, 2.9999, 3.0,    3.0001, 3.015,    9.0,       1e10,
                            1e154,  1e200,  1e308,  -3.0,   infinity, -infinity, nan};
    const double ratios[] = {
        0.0,   1e-300,    1e-101,   1e-100, 1e-50, 1.0 / 9.0,
        0.5,   1.0 / 3.0, 0.99,     1.0,    3.0,   1.0000001,
        1e154, 1e155,     infinity, -0.5,   nan,   std::nextafter(1.0 / 3.0, 1.0)};
    for (const double width : sizes) {
        for (const double height : sizes) {
            for (const double ratio : ratios) {
                const bool byRoot = std::sqrt(width * width + height * height) * ratio < 1.0;
                EXPECT_EQ(budget.PartsAreTiny(width, height, ratio), byRoot)
                    << width << " x " << height << " at " << ratio;
            }
        }
    }
    // Sizes whose root lies within a few roundings of a pixel, either side.
    for (const double ratio : {1.0 / 3.0, 1.0 / 9.0, 0.7, 1.0}) {
        for (int k = -40; k <= 40; ++k) {
            const double edge = 1.0 / ratio;
            const double width = edge + k * 1e-15 * edge;
            for (const double height : {0.0, 1e-8, 1e-3}) {
                const bool byRoot = std::sqrt(width * width + height * height) * ratio < 1.0;
                EXPECT_EQ(budget.PartsAreTiny(width, height, ratio), byRoot)
                    << width << " x " << height << " at " << ratio;
            }
        }
    }
    // Unbounded, nothing is tiny.
    budget.Begin(nullptr, 1000, false, nullptr);
    EXPECT_FALSE(budget.PartsAreTiny(0.0, 0.0, 0.5));
}
