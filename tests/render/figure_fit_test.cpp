// View > Fit on every kind: from the pane's line or the kind's own, shallow or deep, and from a
// view already zoomed far into it, the whole figure ends up in the window.
#include "fit_check.h"
#include "fractals/kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

FractalInputs Window(const FractalKind& kind, Line line, int depth) {
    FractalScene scene;
    scene.typeKey = std::string(kind.typeKey);
    scene.line = line;
    scene.depth = depth;
    return WindowInputs(scene, 620, 400);
}

} // namespace

TEST(FitView, EveryKindFitsTheWindow) {
    const Line pane{0, 0, 500, 0}; // the selector pane's line, on which the tree shows its trunk
    for (const FractalKind& kind : FractalKinds()) {
        for (const int depth : {2, 5, 7}) {
            if (kind.typeKey == "Fract11" && depth == 7) {
                continue; // its rows stand 11 pixels a level apart at any zoom: taller than 400
            }
            const std::string name = std::string(kind.typeKey) + " depth " + std::to_string(depth);
            ExpectFitsTheWindow(Window(kind, pane, depth), name + " on the pane's line");
            ExpectFitsTheWindow(Window(kind, kind.canvasLine, depth), name + " on its own line");
        }
    }
}

// The fit does not depend on the view it starts from, nor on the depth following the zoom.
TEST(FitView, TheSameFromAnyViewAndWithTheDepthFollowing) {
    const FractalKind& tree = *FindKindByKey("Fract12");
    FractalInputs inputs = Window(tree, {0, 0, 500, 0}, 8);
    const std::optional<FractalView> home = FitView(inputs);
    ASSERT_TRUE(home.has_value());
    inputs.scene.view = FractalView{}.ZoomedAbout(1e6, 40, 30);
    EXPECT_EQ(FitView(inputs), home);
    inputs.scene.depthFollowsZoom = true;
    ExpectFitsTheWindow(inputs, "tree, depth following the zoom");
}

TEST(FitView, NothingWithoutAFigure) {
    EXPECT_FALSE(FitView(WindowInputs(FractalScene{}, 620, 400)).has_value());
    FractalScene scene;
    scene.typeKey = "Fract2";
    scene.line = {0, 0, 500, 0};
    EXPECT_FALSE(FitView(WindowInputs(scene, 3, 3)).has_value());
}
