// The recipe for a new kind, followed by a kind of the tests' own (the Cantor set on the line):
// entered through its class and its row alone, it is drawn, saved, reopened and measured by the
// generic code.
#include "document/fractal_document.h"
#include "fractals/figure_measures.h"
#include "fractals/kinds.h"
#include "recording_dc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

FractalScene CantorLine(int depth) {
    FractalScene scene;
    scene.typeKey = "TestCantorLine";
    scene.line = {50, 100, 1265, 100};
    scene.depth = depth;
    return scene;
}

} // namespace

TEST(Recipe, TheAddedKindStandsInTheTableAfterTheProgramsOwn) {
    const FractalKind* kind = FindKindByKey("TestCantorLine");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(FindKindByLabel("Cantorov skup"), kind);
    EXPECT_EQ(&FractalKinds().back(), kind);
}

// At depth d the line's 2^d pieces are drawn as lines a 3^d-th of it long, where they are
// longer than a pixel.
TEST(Recipe, TheKindIsDrawnFromItsConstruction) {
    for (const int depth : {0, 1, 3, 5}) {
        FractalInputs inputs;
        inputs.scene = CantorLine(depth);
        inputs.windowWidth = 1280;
        inputs.windowHeight = 400;
        inputs.drawLabels = false;
        RecordingDC dc;
        const FractalDrawn drawn = DrawFractal(dc, inputs);
        EXPECT_TRUE(drawn.kindKnown);
        EXPECT_FALSE(drawn.budgetReached);
        const std::vector<DrawCall> lines = dc.Only(DrawCall::Line);
        ASSERT_EQ(lines.size(), 1u << depth) << "depth " << depth;
        std::set<int> starts;
        for (const DrawCall& line : lines) {
            const double length = line.points[1].x - line.points[0].x;
            EXPECT_NEAR(length, 1215.0 / std::pow(3.0, depth), 1.0) << "depth " << depth;
            EXPECT_EQ(line.points[0].y, line.points[1].y);
            starts.insert(line.points[0].x);
        }
        EXPECT_EQ(starts.size(), lines.size()); // every piece in a place of its own
    }
}

TEST(Recipe, TheKindsDocumentsReadBackAsWritten) {
    FractalDocument document;
    document.scene = CantorLine(4);
    CustomModel model;
    FindKindByKey("TestCantorLine")->loadDefaultModel(model);
    model.flags[1] = 1; // the middle third kept too
    model.points[1].y = 20.0f;
    document.scene.model = ShareModel(model);
    const DocumentRead read = ReadDocument(WriteDocument(document));
    ASSERT_TRUE(read.document.has_value()) << read.error.toStdString();
    EXPECT_EQ(read.document->scene, document.scene);
    // A model of another size than the kind's is refused with the kind's name.
    CustomModel shorter = model;
    shorter.points.RemoveAt(3);
    document.scene.model = ShareModel(shorter);
    const DocumentRead refused = ReadDocument(WriteDocument(document));
    EXPECT_FALSE(refused.document.has_value());
    EXPECT_TRUE(refused.error.contains(QStringLiteral("Cantorov skup")))
        << refused.error.toStdString();
}

// The lab reads the kind's construction: two pieces a third of the line, log 2 / log 3, and the
// boxes counted on its deepest level agree.
TEST(Recipe, TheKindIsMeasuredFromItsConstruction) {
    const FigureMeasures measures = MeasureFigure(CantorLine(9), 1215.0);
    ASSERT_TRUE(measures.similarity.value.has_value()) << measures.similarity.reason;
    EXPECT_NEAR(*measures.similarity.value, std::log(2.0) / std::log(3.0), 1e-6);
    ASSERT_GE(measures.levels.size(), 4u);
    EXPECT_EQ(measures.levels[3].pieces, 8);
    ASSERT_TRUE(measures.box.value.has_value()) << measures.box.reason;
    EXPECT_NEAR(*measures.box.value, *measures.similarity.value, 0.02);
    // Its pieces' scale, a third, sets how much deeper a zoom draws it.
    EXPECT_EQ(DepthFollowingZoom("TestCantorLine", nullptr, 4, 10.0),
              DepthForZoom(4, 10.0, 1.0 / 3.0));
    EXPECT_GT(DepthFollowingZoom("TestCantorLine", nullptr, 4, 10.0), 4);
}
