#include "draw_fractal.h"
#include "kinds.h"
#include "qt_dc.h"
#include "recording_dc.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

struct KindLine {
    const char* typeKey;
    int startX, startY, endX, endY;
    int depth; // past the depth where figures reach a pixel, shallow enough for the exact drawing
};

// Each kind on a 1280 x 800 window, laid so that it fills the canvas.
constexpr KindLine kLines[] = {
    {"Fract2", 0, 0, 1200, 0, 12},     {"Fract5", 240, 0, 1020, 0, 7},
    {"Fract7", 40, 0, 1240, 0, 11},    {"Fract8", 40, 0, 1240, 0, 9},
    {"Fract9", 340, 150, 940, 150, 9}, {"Fract10", 40, 0, 1240, 0, 12},
    {"Fract11", 40, 0, 1240, 0, 12},   {"Fract12", 560, 0, 720, 0, 16},
};

FractalInputs InputsOf(const KindLine& line, int depth, bool exact) {
    FractalInputs inputs;
    inputs.typeKey = line.typeKey;
    inputs.startX = line.startX;
    inputs.startY = line.startY;
    inputs.endX = line.endX;
    inputs.endY = line.endY;
    inputs.depth = depth;
    inputs.windowWidth = kWidth;
    inputs.windowHeight = kHeight;
    inputs.exact = exact;
    return inputs;
}

QImage Picture(const FractalInputs& inputs) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPainterDC dc(painter);
    DrawFractal(dc, inputs);
    dc.Flush();
    return image;
}

DrawCounts CountsOf(const FractalInputs& inputs) {
    RecordingDC dc;
    DrawFractal(dc, inputs);
    return dc.Counts();
}

class BoundedKinds : public ::testing::TestWithParam<KindLine> {};

} // namespace

TEST_P(BoundedKinds, LookLikeTheExactDrawing) {
    const KindLine& line = GetParam();
    const QImage exact = Picture(InputsOf(line, line.depth, true));
    const QImage bounded = Picture(InputsOf(line, line.depth, false));
    long long differing = 0;
    long long black = 0;
    for (int y = 0; y < kHeight; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(exact.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(bounded.constScanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            differing += a[x] != b[x] ? 1 : 0;
            black += qGray(a[x]) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(black, 1000); // the comparison is of real pictures
    EXPECT_LE(differing, kWidth * kHeight / 200) << differing << " pixels differ";
}

TEST_P(BoundedKinds, StopGrowingOnceFiguresReachAPixel) {
    const KindLine& line = GetParam();
    const DrawCounts atDepth = CountsOf(InputsOf(line, line.depth + 8, false));
    const DrawCounts deep = CountsOf(InputsOf(line, 40, false));
    const DrawCounts deepest = CountsOf(InputsOf(line, std::numeric_limits<int>::max(), false));
    EXPECT_EQ(deep.Total(), atDepth.Total());
    EXPECT_EQ(deepest.Total(), atDepth.Total());
}

INSTANTIATE_TEST_SUITE_P(Kinds, BoundedKinds, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.typeKey); });

TEST(Bounded, LargeFiguresAreDrawnExactlyAsBefore) {
    for (const KindLine& line : kLines) {
        RecordingDC exact;
        DrawFractal(exact, InputsOf(line, 3, true));
        RecordingDC bounded;
        DrawFractal(bounded, InputsOf(line, 3, false));
        ASSERT_EQ(exact.calls.size(), bounded.calls.size()) << line.typeKey;
        for (std::size_t i = 0; i < exact.calls.size(); ++i) {
            EXPECT_EQ(exact.calls[i].points, bounded.calls[i].points) << line.typeKey << " " << i;
        }
    }
}

TEST(Bounded, FiguresThatCannotReachTheCanvasCostNothing) {
    for (const FractalKind& kind : FractalKinds()) {
        FractalInputs far = InputsOf({"", -90000, -90000, -89000, -90000, 0}, 10, false);
        far.typeKey = kind.typeKey;
        const DrawCounts counts = CountsOf(far);
        // Only the labels and at most the first figure, which is drawn before anything is tested.
        EXPECT_LE(counts.Total(), 3 + 1 + 6 * 7) << kind.typeKey;
    }
}

TEST(Bounded, LineDoubledToTheLimitStillCostsOnlyWhatIsSeen) {
    for (const FractalKind& kind : FractalKinds()) {
        FractalInputs huge = InputsOf({"", 0, 0, 1 << 28, 0, 0}, 40, false);
        huge.typeKey = kind.typeKey;
        RecordingDC dc;
        const FractalDrawn drawn = DrawFractal(dc, huge);
        EXPECT_FALSE(drawn.budgetReached) << kind.typeKey;
        EXPECT_LT(dc.Counts().Total(), 4'000'000) << kind.typeKey;
    }
}

namespace {

CustomModel ModelOf(std::initializer_list<ModelPoint> points, std::initializer_list<int> flags) {
    CustomModel model;
    for (const ModelPoint& p : points) {
        model.points.Add(p);
    }
    for (const int flag : flags) {
        model.flags.Add(flag);
    }
    return model;
}

} // namespace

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
    FractalInputs inputs = InputsOf({"Fract12", 100, 0, 300, 0, 0}, 1'000'000, false);
    inputs.customModel = &model;
    inputs.primitiveBudget = 20'000;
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
            InputsOf({"Fract12", 100, 0, 300, 0, 0}, std::numeric_limits<int>::max(), exact);
        inputs.customModel = &model;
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
            FractalInputs inputs = InputsOf({"", 0, 0, 500, 0, 0}, 50, false);
            inputs.typeKey = kind.typeKey;
            inputs.customModel = &model;
            EXPECT_EQ(CountsOf(inputs).Total(), 3) << kind.typeKey << " " << bad;
        }
    }
}

TEST(Bounded, StepsThatDrawNothingCountAgainstTheBudget) {
    // A triangle whose apex lies far away never shrinks below a pixel, and a cut-out kind draws
    // nothing above its depth: only counting the steps ends such a drawing.
    const CustomModel model =
        ModelOf({{0, 0, 1}, {100, 0, 1}, {50, 1.0e30f, 1}, {0, 0, 1}}, {1, 1, 1});
    FractalInputs inputs = InputsOf({"Fract2", 0, 0, 500, 0, 0}, 60, false);
    inputs.customModel = &model;
    inputs.primitiveBudget = 100'000;
    RecordingDC dc;
    const FractalDrawn drawn = DrawFractal(dc, inputs);
    EXPECT_TRUE(drawn.budgetReached);
    EXPECT_LE(dc.Counts().Total(), 3 + 100'000);
}
