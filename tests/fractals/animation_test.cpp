// The scenes of an animation's frames: growth level by level, a flight about a point that stays
// put, a morph point by point; and the plans refused.
#include "fractals/animation.h"
#include "fractals/kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// The base scene for most tests here. Its line runs from x 150 to 450 at y 30, so the point (300,
// 30) that the flight zooms about is its middle. Growth frames replace its depth of 3 with the
// plan's levels.
FractalScene Snowflake() {
    FractalScene scene;
    scene.typeKey = "Fract9";
    scene.line = {150, 30, 450, 30};
    scene.depth = 3;
    return scene;
}

} // namespace

// 2 seconds at 20 frames a second give 40 frames, and levels 2 to 5 are four, so each gets 10:
// frame 9 still shows level 2 and frame 10 starts level 3.
TEST(Animation, GrowthHoldsEachLevelForAnEqualShareFromTheFirstToTheLast) {
    AnimationPlan plan;
    plan.kind = AnimationKind::Grow;
    plan.firstDepth = 2;
    plan.lastDepth = 5;
    plan.seconds = 2.0;
    plan.fps = 20;
    ASSERT_EQ(FrameCount(plan), 40);
    std::map<int, int> framesOfDepth;
    int last = 0;
    for (int frame = 0; frame < FrameCount(plan); ++frame) {
        const AnimationFrame shown = FrameOf(Snowflake(), plan, frame);
        // The counts alone would also pass if levels came out of order, so each frame's depth is
        // held against the one before.
        EXPECT_GE(shown.scene.depth, last) << frame;
        last = shown.scene.depth;
        ++framesOfDepth[shown.scene.depth];
        EXPECT_FALSE(shown.fadeTo) << "no cross-fade was asked for";
    }
    EXPECT_EQ(FrameOf(Snowflake(), plan, 0).scene.depth, 2);
    EXPECT_EQ(FrameOf(Snowflake(), plan, 39).scene.depth, 5);
    EXPECT_EQ(framesOfDepth, (std::map<int, int>{{2, 10}, {3, 10}, {4, 10}, {5, 10}}));

    // Shrinking too, and with a cross-fade over the last third of each level but the last.
    plan.firstDepth = 5;
    plan.lastDepth = 2;
    plan.crossFade = true;
    for (int frame = 0; frame < FrameCount(plan); ++frame) {
        const AnimationFrame shown = FrameOf(Snowflake(), plan, frame);
        // The place within a level's 10 frames. Places 0 to 6 show the level alone and 7 to 9
        // fade; depth 2 comes last here and has nothing to fade to.
        const int within = frame % 10;
        if (shown.scene.depth == 2 || within < 7) {
            EXPECT_FALSE(shown.fadeTo) << frame;
            continue;
        }
        // Must stop the test when empty, as the next line reads through the optional.
        ASSERT_TRUE(shown.fadeTo) << frame;
        EXPECT_EQ(shown.fadeTo->depth, shown.scene.depth - 1);
        EXPECT_GT(shown.fade, 0.0);
        EXPECT_LE(shown.fade, 1.0);
    }
    EXPECT_EQ(FrameOf(Snowflake(), plan, 0).scene.depth, 5);
    EXPECT_FALSE(FrameOf(Snowflake(), plan, 0).fadeTo);
}

TEST(Animation, FlightZoomsAboutItsPointFromTheWholePictureWithGentleEnds) {
    AnimationPlan plan;
    plan.kind = AnimationKind::Flight;
    plan.zoom = 1e9;
    plan.zoomX = 300;
    plan.zoomY = 30;
    plan.seconds = 10;
    plan.fps = 30;
    const int frames = FrameCount(plan);
    ASSERT_EQ(frames, 300);
    // Both ends are compared exactly: the first frame is the untouched view and frame 299 the full
    // zoom, with no rounding left over.
    EXPECT_EQ(FrameOf(Snowflake(), plan, 0).scene.view, FractalView{});
    EXPECT_EQ(FrameOf(Snowflake(), plan, frames - 1).scene.view,
              FractalView{}.ZoomedAbout(1e9, 300, 30));
    // Equal steps of the logarithm mean equal zoom ratios from frame to frame, which is what makes
    // a flight look steady. 300 frames give 299 steps.
    std::vector<double> steps; // the logarithm's step from each frame to the next
    for (int frame = 0; frame < frames; ++frame) {
        const FractalScene scene = FrameOf(Snowflake(), plan, frame).scene;
        // The tolerance grows with the zoom: at 1e9 it is 1000 units.
        EXPECT_TRUE(scene.depthFollowsZoom);
        // The point stays where it is.
        EXPECT_NEAR(scene.view.ViewX(300), 300, 1e-6 * scene.view.zoom);
        EXPECT_NEAR(scene.view.ViewY(30), 30, 1e-6 * scene.view.zoom);
        if (frame > 0) {
            steps.push_back(std::log(scene.view.zoom) -
                            std::log(FrameOf(Snowflake(), plan, frame - 1).scene.view.zoom));
        }
    }
    const double middle = steps[steps.size() / 2];
    EXPECT_GT(middle, 0.0);
    // The ends are gentle when the first and last steps are under a tenth of the middle one, step
    // 149.
    EXPECT_LT(steps.front(), middle / 10);
    EXPECT_LT(steps.back(), middle / 10);
    // Constant in the middle: the same step a fifth of the way and four fifths.
    EXPECT_NEAR(steps[steps.size() / 5 + 20], steps[steps.size() * 4 / 5 - 20], middle * 1e-6);
}

TEST(Animation, MorphMovesEachPointAndSwitchesFlagsAtTheMidpoint) {
    FractalScene start = Snowflake();
    CustomModel to = ModelOf(start);
    // More than two points make point 1 an inner one, and there must be a flag to switch below.
    ASSERT_GT(to.points.GetSize(), 2);
    ASSERT_GT(to.flags.GetSize(), 0);
    to.points[1].y += 30.0f;
    // Picks a value that surely differs from the present one, so the switch can be seen.
    to.flags[0] = to.flags[0] == 0 ? 1 : 0;
    AnimationPlan plan;
    plan.kind = AnimationKind::Morph;
    plan.morphTo = ShareModel(to);
    plan.seconds = 1.0;
    // Progress is the frame over the count less one, so an odd count puts frame 2 exactly at one
    // half.
    plan.fps = 5; // five frames: t = 0, 1/4, 1/2, 3/4, 1
    ASSERT_FALSE(AnimationProblem(start, plan));
    const CustomModel from = ModelOf(start);
    EXPECT_EQ(*FrameOf(start, plan, 0).scene.Model(), from);
    EXPECT_EQ(*FrameOf(start, plan, 4).scene.Model(), to);
    const CustomModel middle = *FrameOf(start, plan, 2).scene.Model();
    // Half of the 30 added above.
    EXPECT_FLOAT_EQ(middle.points[1].y, from.points[1].y + 15.0f);
    // The midpoint itself already has the target's flags, while frame 1, at a quarter, keeps the
    // start's.
    EXPECT_EQ(middle.flags[0], to.flags[0]);
    EXPECT_EQ(FrameOf(start, plan, 1).scene.Model()->flags[0], from.flags[0]);
}

TEST(Animation, PlansOutOfRangeAreRefusedWithTheRange) {
    struct Case {
        const char* name;
        AnimationPlan plan;
        const char* says;
    };
    AnimationPlan base;
    // Each case changes a fresh copy of the default plan, so no case carries another's change.
    const auto with = [&base](auto change) {
        AnimationPlan plan = base;
        change(plan);
        return plan;
    };
    // Cut to two points, so its shape no longer matches the snowflake's own model.
    CustomModel fewer = ModelOf(Snowflake());
    fewer.points.SetSize(2);
    // The limits are tried just outside where they are whole numbers: 61 frames against 60, depth
    // 2001 against 2000. NaN has its own case because every ordered comparison with it is false,
    // so it can slip through a check for too small or too large.
    const Case cases[] = {
        {"no frames a second", with([](AnimationPlan& p) { p.fps = 0; }), "1 to 60"},
        {"too many a second", with([](AnimationPlan& p) { p.fps = 61; }), "1 to 60"},
        {"no time", with([](AnimationPlan& p) { p.seconds = 0.0; }), "0.1 to 600 seconds"},
        {"no number", with([](AnimationPlan& p) { p.seconds = std::nan(""); }), "0.1 to 600"},
        {"too deep", with([](AnimationPlan& p) { p.lastDepth = 2001; }), "0 to 2000"},
        {"zoom too far", with([](AnimationPlan& p) {
             p.kind = AnimationKind::Flight;
             p.zoom = 2e12;
         }),
         "1 to 1e+12"},
        {"morph to nothing", with([](AnimationPlan& p) { p.kind = AnimationKind::Morph; }),
         "no model"},
        {"morph of another shape", with([&fewer](AnimationPlan& p) {
             p.kind = AnimationKind::Morph;
             p.morphTo = ShareModel(fewer);
         }),
         "differ in shape"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> problem = AnimationProblem(Snowflake(), c.plan);
        // No problem found would leave nothing to search in the next line. Only a part of the
        // message is matched, so the words around the range may change.
        ASSERT_TRUE(problem) << c.name;
        EXPECT_NE(problem->find(c.says), std::string::npos) << c.name << ": " << *problem;
    }
}

// A morph names what differs in the words of the kind's model: segments, or a grid's cells.
TEST(Animation, MorphsBetweenModelsOfOtherShapesSayWhatDiffers) {
    struct Case {
        const char* typeKey;
        void (*change)(CustomModel&);
        const char* says;
    };
    const Case cases[] = {
        {"Fract13",
         [](CustomModel& m) {
             // One more point makes one more segment, 6 instead of 5, though the flags stay as
             // they were. The message gives the start's count first.
             m.points.InsertAt(1, ModelPoint{50, 10, 1});
         },
         "5 segments against 6"},
        {"Fract14",
         [](CustomModel& m) {
             // A grid's flags begin with its columns and rows, then one flag a cell. Going from 3
             // x 3 to 4 x 3 takes 12 cells instead of 9, hence the three added.
             m.flags.SetAt(0, 4);
             m.flags.Add(1);
             m.flags.Add(1);
             m.flags.Add(1);
         },
         "3 x 3 cells against 4 x 3"},
    };
    for (const Case& c : cases) {
        FractalScene start;
        start.typeKey = c.typeKey;
        // The target starts as a copy of the start's model, so the change made next is the only
        // difference between them.
        CustomModel to = ModelOf(start);
        c.change(to);
        AnimationPlan plan;
        plan.kind = AnimationKind::Morph;
        plan.morphTo = ShareModel(to);
        const std::optional<std::string> problem = AnimationProblem(start, plan);
        ASSERT_TRUE(problem) << c.typeKey;
        EXPECT_NE(problem->find(c.says), std::string::npos) << c.typeKey << ": " << *problem;
    }
}
