/*
 * Draws whole figures through DrawFractal onto a RecordingDC, which keeps the calls instead of
 * painting them, and checks the recorded texts, polygons and segments together with the returned
 * FractalDrawn. The tests start from WindowExample and change only the inputs they are about.
 * Those that supply a model build a CustomModel, hand it over through ShareModel, and expect it to
 * be reported as loaded. The remaining tests check the end label's arithmetic and the lookup of
 * kinds by key and by label.
 */
#include "fractals/draw_fractal.h"
#include "fractals/kinds.h"
#include "recording_dc.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The start of the line keeps its default, so the example runs from 0 to 500 and is drawn at one
// pixel per unit, from x = 10 to x = 510.
FractalInputs WindowExample(std::string_view key, int depth = 2) {
    FractalInputs inputs;
    inputs.scene.typeKey = key;
    inputs.scene.line.endX = 500;
    inputs.scene.depth = depth;
    inputs.windowWidth = 620;
    inputs.windowHeight = 400;
    return inputs;
}

struct Label {
    CPoint at;
    std::string text;
    bool operator==(const Label&) const = default;
};

// Keeps the order of drawing, which the tests rely on: start of the line, its end, then the depth.
std::vector<Label> Labels(const RecordingDC& dc) {
    std::vector<Label> labels;
    for (const DrawCall& call : dc.Only(DrawCall::Text)) {
        labels.push_back({call.points[0], call.text});
    }
    return labels;
}

} // namespace

TEST(DrawFractal, WindowExamplePlacesLabelsAndBase) {
    RecordingDC dc;
    const FractalDrawn drawn = DrawFractal(dc, WindowExample("Fract2", 0));
    EXPECT_TRUE(drawn.kindKnown);
    EXPECT_FALSE(drawn.customModelLoaded);
    EXPECT_EQ(Labels(dc), (std::vector<Label>{
                              {{10, 380}, "0"}, {{460, 380}, "500"}, {{40, 380}, "dubina: 0"}}));
    const auto polygons = dc.Only(DrawCall::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].points[0], (CPoint{10, 380}));
    EXPECT_EQ(polygons[0].points[1], (CPoint{510, 380}));
}

// Keys match exactly: a lower-case letter or a trailing space is enough to miss. Nothing is drawn
// then, not even the three labels.
TEST(DrawFractal, UnknownOrEmptyKeyDrawsNothing) {
    for (const std::string_view key : {"", "fract2", "Fract2 ", "Fraktali"}) {
        RecordingDC dc;
        EXPECT_FALSE(DrawFractal(dc, WindowExample(key)).kindKnown) << key;
        EXPECT_TRUE(dc.calls.empty()) << key;
    }
}

// The end label moves with the line's length: 500 units put it at 460, so 20 units, 480 fewer, put
// it at 460 - 480 = -20. It is not held at the window's edge.
TEST(DrawFractal, NarrowLineLeavesTheEndLabelLeftOfTheWindow) {
    RecordingDC dc;
    FractalInputs inputs = WindowExample("Fract2");
    inputs.scene.line.startX = 100;
    inputs.scene.line.endX = 120;
    DrawFractal(dc, inputs);
    const auto labels = Labels(dc);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1], (Label{{-20, 380}, "120"}));
}

// The extremes lie 2^32 - 1 apart, more than an int holds, so the result must stop at the int's
// limit on the side of the true difference.
TEST(DrawFractal, EndLabelPositionNeverOverflows) {
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    EXPECT_EQ(EndLabelX(lowest, highest), highest);
    EXPECT_EQ(EndLabelX(highest, lowest), lowest);
    EXPECT_EQ(EndLabelX(0, 500), 470);
}

TEST(DrawFractal, CustomModelIsDrawnAndReported) {
    CustomModel model;
    for (const ModelPoint p : {ModelPoint{0, 0, 1}, {100, 0, 1}, {100, 100, 1}, {0, 100, 1}}) {
        model.points.Add(p);
    }
    for (int k = 0; k < 9; ++k) {
        // Nine pieces kept at each of two levels give 9 * 9 = 81 polygons; with the centre cut
        // there would be 64.
        model.flags.Add(1); // the centre kept too: a filled square at any depth
    }
    RecordingDC dc;
    FractalInputs inputs = WindowExample("Fract5", 2);
    inputs.scene.model = ShareModel(model);
    const FractalDrawn drawn = DrawFractal(dc, inputs);
    EXPECT_TRUE(drawn.customModelLoaded);
    EXPECT_EQ(dc.Counts().polygons, 81);
}

TEST(DrawFractal, EveryKindIsFoundByKeyAndByLabel) {
    for (const FractalKind& kind : FractalKinds()) {
        // Addresses are compared, so the lookup must return the table's own entry, and two kinds
        // sharing a key or a label would fail here.
        EXPECT_EQ(FindKindByKey(kind.typeKey), &kind);
        EXPECT_EQ(FindKindByLabel(kind.treeLabel), &kind);
    }
    EXPECT_EQ(FindKindByKey("Fract1"), nullptr);
    EXPECT_EQ(FindKindByLabel("Fraktali"), nullptr);
}

namespace {

struct BrokenModel {
    const char* name;
    std::vector<ModelPoint> points;
    std::vector<int> flags;
};

class BrokenModels : public ::testing::TestWithParam<BrokenModel> {};

} // namespace

// Models the editor cannot hand over but a careless caller could: every kind ends its drawing,
// reads no element past a list and draws only what the model allows.
TEST_P(BrokenModels, EveryKindEndsAndDrawsOnlyWhatItCan) {
    CustomModel model;
    for (const ModelPoint& p : GetParam().points) {
        model.points.Add(p);
    }
    for (const int flag : GetParam().flags) {
        model.flags.Add(flag);
    }
    for (const FractalKind& kind : FractalKinds()) {
        RecordingDC dc;
        FractalInputs inputs = WindowExample(kind.typeKey, 6);
        inputs.scene.model = ShareModel(model);
        const FractalDrawn drawn = DrawFractal(dc, inputs);
        // Even a model without points counts as loaded; it is not replaced by the kind's default.
        EXPECT_TRUE(drawn.customModelLoaded) << kind.typeKey;
        EXPECT_EQ(dc.Counts().texts, 3) << kind.typeKey;
        // Nothing subdivides, so at most one level of the model is drawn.
        EXPECT_LE(dc.Counts().polygons, 1) << kind.typeKey;
        EXPECT_LE(dc.Counts().segments, 620) << kind.typeKey;
    }
}

// Each model breaks one thing: no lists at all, flags that keep pieces the points cannot form, a
// base with no length to scale against, and a sound base with no flags to read.
INSTANTIATE_TEST_SUITE_P(
    Models, BrokenModels,
    ::testing::Values(BrokenModel{"Empty", {}, {}},
                      BrokenModel{"OnePoint", {{0, 0, 1}}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
                      BrokenModel{"BaseOfLengthZero",
                                  {{0, 0, 1},
                                   {0, 0, 1},
                                   {0, 0, 1},
                                   {0, 0, 1},
                                   {0, 0, 1},
                                   {0, 0, 1},
                                   {0, 0, 1},
                                   {0, 0, 1}},
                                  {1, 1, 1, 1, 1, 1, 1, 1, 1}},
                      BrokenModel{"TwoPointsNoFlags", {{0, 0, 1}, {100, 0, 1}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });
