/*
 * Checks the path a fractal's points take from model to pixel: the homogeneous transform, the
 * mapping of a model's base onto a canvas line, the conversion to device pixels with y turned
 * over, and the calls that reach the device context. Hand-worked cases fix the expected figures,
 * and seeded random trials then hold TurnOf, MapToLine and LayModel bit for bit to a plainer
 * reference. A generator carries the state between steps: points and settings go in first, then a
 * mapping call fills mappedPoints or the arrays passed to it. The last test covers equality of
 * scenes.
 */
#include "fixture.h"
#include "fractals/curves.h"
#include "fractals/cutout.h"
#include "fractals/draw_fractal.h"
#include "fractals/fractal_generator.h"
#include "fractals/line_turn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

TEST(Transform, TranslationAddsWeightedOffsetsAndKeepsTheWeight) {
    // The offset is multiplied by the point's w. With w = 1, (2, 5) moves to (2 + 7, 5 - 3) = (9,
    // 2); with w = 0 the offset drops out and the point stays where it was.
    const Matrix3 move = Matrix3::Translation(7.0f, -3.0f);
    EXPECT_EQ(Transform({2.0f, 5.0f, 1.0f}, move), (ModelPoint{9.0f, 2.0f, 1.0f}));
    EXPECT_EQ(Transform({2.0f, 5.0f, 0.0f}, move), (ModelPoint{2.0f, 5.0f, 0.0f}));
}

TEST(Transform, RotationTurnsCounterClockwise) {
    // Rotation takes a cosine and a sine, not an angle: (0, 1) is the quarter turn, which carries
    // (1, 0) to (0, 1).
    const ModelPoint turned = Transform({1.0f, 0.0f, 1.0f}, Matrix3::Rotation(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(turned.x, 0.0f);
    EXPECT_FLOAT_EQ(turned.y, 1.0f);
}

namespace {

struct MapCase {
    const char* name;
    double x1, y1, x2, y2;
    ModelPoint modelPoint; // of the model (0,0), (100,0), this
    ModelPoint expected;
};

class MapToLineCases : public ::testing::TestWithParam<MapCase> {};

} // namespace

TEST_P(MapToLineCases, LandsWhereExpected) {
    const MapCase& c = GetParam();
    FractalGenerator generator;
    generator.points.Add({0, 0, 1});
    generator.points.Add({100, 0, 1});
    generator.points.Add(c.modelPoint);
    // The argument 1 is the index of the point that ends the model's base, so points 0 and 1 are
    // laid on the line and point 2 follows with the same scale and turn. The last two arguments
    // are the angle correction and the mirror flag.
    ASSERT_TRUE(generator.MapToLine(c.x1, c.y1, c.x2, c.y2, 1, 0.0, false));
    ASSERT_EQ(generator.mappedPoints.GetSize(), 3);
    EXPECT_NEAR(generator.mappedPoints[2].x, c.expected.x, 1e-3);
    EXPECT_NEAR(generator.mappedPoints[2].y, c.expected.y, 1e-3);
    EXPECT_EQ(generator.mappedPoints[2].w, 1.0f);
}

// The scale is the line's length over the base's 100. ScaleFive has 500 / 100 = 5, so (50,
// 86.60254) becomes (250, 433.0127). A line of length zero has scale 0, which leaves just its
// start. The leftward line has slope 0 and so gets no turn without a correction: its base end goes
// to 500 + 5 * 100 = 1000 rather than to 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, MapToLineCases,
    ::testing::Values(MapCase{"ScaleFive", 0, 0, 500, 0, {50, 86.60254f, 1}, {250, 433.0127f, 1}},
                      MapCase{"VerticalUpTurnsLeft", 0, 0, 0, 100, {100, 0, 1}, {0, 100, 1}},
                      MapCase{"VerticalDownTurnsRight", 0, 0, 0, -100, {100, 0, 1}, {0, -100, 1}},
                      MapCase{"LengthZeroCollapsesOntoStart", 7, 9, 7, 9, {50, 80, 1}, {7, 9, 1}},
                      MapCase{
                          "LeftwardsTurnedBySlopeAlone", 500, 0, 0, 0, {100, 0, 1}, {1000, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapToLine, MirrorNegatesModelYBeforeMapping) {
    FractalGenerator generator;
    generator.points.Add({0, 0, 1});
    generator.points.Add({100, 0, 1});
    generator.points.Add({50, 40, 1});
    // Line and base coincide, so scale and turn change nothing and the sign of y shows the
    // mirroring alone.
    ASSERT_TRUE(generator.MapToLine(0, 0, 100, 0, 1, 0.0, true));
    EXPECT_FLOAT_EQ(generator.mappedPoints[2].y, -40.0f);
}

TEST(MapToLine, AngleCorrectionAppliesOnlyToLeftwardLines) {
    FractalGenerator generator;
    generator.points.Add({0, 0, 1});
    generator.points.Add({100, 0, 1});
    // Slope alone would lay the base end at 100 + 100 = 200; the correction of half a turn brings
    // it back to the line's real end at 0.
    ASSERT_TRUE(generator.MapToLine(100, 0, 0, 0, 1, 3.1415926535, false));
    EXPECT_NEAR(generator.mappedPoints[1].x, 0.0f, 1e-3);
    // The same correction on a rightward line must be ignored, or the base end would land on -100.
    // The generator is used again here, so this also shows that a new mapping replaces the earlier
    // points.
    ASSERT_TRUE(generator.MapToLine(0, 0, 100, 0, 1, 3.1415926535, false));
    EXPECT_NEAR(generator.mappedPoints[1].x, 100.0f, 1e-3);
}

TEST(MapToLine, ModelWithoutAFiniteScaleMapsNothing) {
    FractalGenerator generator;
    generator.points.Add({0, 0, 1});
    generator.points.Add({0, 0, 1}); // base of length 0
    // The scale would be 100 / 0, which is infinite, and in the next call 0 / 0, which is not a
    // number. Both must be refused before a point is stored, as the empty mappedPoints at the end
    // confirms.
    EXPECT_FALSE(generator.MapToLine(0, 0, 100, 0, 1, 0.0, false));
    EXPECT_FALSE(generator.MapToLine(0, 0, 0, 0, 1, 0.0, false));
    EXPECT_FALSE(generator.MapToLine(0, 0, 100, 0, 5, 0.0, false)); // no point 5
    EXPECT_EQ(generator.mappedPoints.GetSize(), 0);
}

TEST(DeviceMapping, TruncatesTowardZeroAfterAddingOffsets) {
    FractalGenerator generator;
    generator.xOffset = 10;
    generator.yOffset = 15;
    generator.height = 395;
    // Device y runs downwards: 395 - 15 - 0 = 380, while x is 0 + 10.
    EXPECT_EQ(generator.ToDevice(0, 0), (CPoint{10, 380}));
    // Truncation comes after the offsets: 10.9 becomes 10 and 380.9 becomes 380.
    EXPECT_EQ(generator.ToDevice(0.9, -0.9), (CPoint{10, 380}));
    // -10.5 + 10 = -0.5 truncates to 0, where rounding down would give -1.
    EXPECT_EQ(generator.ToDevice(-10.5, 0).x, 0);
}

TEST(DeviceMapping, OutOfRangeAndNaNNeverOverflow) {
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    // Converting a double outside the int range is undefined in C++, so such values are clamped to
    // the nearer end of the range and NaN becomes 0.
    EXPECT_EQ(TruncToDevice(1e30), highest);
    EXPECT_EQ(TruncToDevice(-1e30), lowest);
    EXPECT_EQ(TruncToDevice(std::numeric_limits<double>::infinity()), highest);
    EXPECT_EQ(TruncToDevice(std::nan("")), 0);
    EXPECT_EQ(TruncToDevice(-2.7), -2);
}

TEST(FillTriangle, FillsTheFirstThreePointsInBlackAndRestoresTheBrush) {
    Drawing<SierpinskiTriangleFractal> drawing(false);
    CBrush grey(RGB(128, 128, 128));
    // A brush other than black is selected first, so that the final check can tell a restored
    // brush from one left behind by the fill.
    drawing.dc.SelectObject(&grey);
    CanvasList list;
    // The fourth point must not show up in the polygon, which takes the first three.
    for (const CanvasPoint p : {CanvasPoint{0, 0, 1}, {10, 0, 1}, {5, 10, 1}, {99, 99, 1}}) {
        list.Add(p);
    }
    drawing.generator->FillTriangle(list);
    const auto polygons = drawing.dc.Only(DrawCall::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    // This canvas has its row 0 at device row 1000, so y = 10 appears at 990.
    EXPECT_EQ(polygons[0].points, (std::vector<CPoint>{{0, 1000}, {10, 1000}, {5, 990}}));
    EXPECT_EQ(polygons[0].brush.color, RGB(0, 0, 0));
    EXPECT_EQ(drawing.dc.CurrentBrush(), grey.Attributes());
}

TEST(DrawPolyline, DrawsInBlackOneSegmentPerFurtherPointAndRestoresThePen) {
    Drawing<SierpinskiTriangleFractal> drawing(false);
    CPen red(PS_DOT, 2, RGB(255, 0, 0));
    drawing.dc.SelectObject(&red);
    CanvasList list;
    for (const CanvasPoint p : {CanvasPoint{0, 0, 1}, {10, 0, 1}, {10, 10, 1}}) {
        list.Add(p);
    }
    drawing.generator->DrawPolyline(list);
    const auto lines = drawing.dc.Only(DrawCall::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<CPoint>{{0, 1000}, {10, 1000}}));
    EXPECT_EQ(lines[1].points, (std::vector<CPoint>{{10, 1000}, {10, 990}}));
    EXPECT_EQ(lines[0].pen, (PenAttributes{PS_SOLID, 1, RGB(0, 0, 0)}));
    EXPECT_EQ(drawing.dc.CurrentPen(), red.Attributes());
    // An empty list must add no segment. The recording keeps earlier calls, so the count stays at
    // 2.
    drawing.generator->DrawPolyline(CanvasList());
    EXPECT_EQ(drawing.dc.Only(DrawCall::Line).size(), 2u);
}

// Each mapped coordinate is rounded to a 32-bit float after every stage of the mapping. An
// optimiser that merges the stages into vector arithmetic without those roundings moves points
// off their lines: here the end of a sub-line of the Sierpinski curve would come out 2.67e-06
// above the base instead of on it.
TEST(MapToLine, RoundsEveryStageToSingleFloatEvenWhenOptimised) {
    SierpinskiCurveFractal generator;
    generator.LoadDefaultModel();
    ASSERT_TRUE(generator.MapToLine(250.0, 144.33757f, 330.0, 0.0, 3, kSubLineCorrection, true));
    // The comparison is exact on purpose: a tolerance such as the 1e-3 used above would let the
    // 2.67e-06 through.
    EXPECT_EQ(generator.mappedPoints[3].x, 330.0f);
    EXPECT_EQ(generator.mappedPoints[3].y, 0.0f);
}

TEST(MapToLine, SierpinskiCurveAtDepthOneEndsOnTheBaseRow) {
    RecordingDC dc;
    FractalInputs inputs;
    inputs.scene.typeKey = "Fract7";
    inputs.scene.line = {0, 0, 500, 0};
    inputs.scene.depth = 1;
    inputs.windowWidth = 620;
    inputs.windowHeight = 400;
    DrawFractal(dc, inputs);
    const auto lines = dc.Only(DrawCall::Line);
    ASSERT_EQ(lines.size(), 9u);
    // Canvas row 0 is device row 380 and x is shifted by 10, so the line's end at 500 shows at
    // 510. Because pixels are truncated, an end only 2.67e-06 above the base would give 379.999...
    // and land on row 379.
    EXPECT_EQ(lines.back().points[1], (CPoint{510, 380}));
    EXPECT_EQ(lines.back().points[0].y, 380);
}

// The turn of a line without trigonometry gives the very floats that atan, cos and sin give, for
// lines of every direction and length and every correction the kinds use.
TEST(LineTurn, MatchesTheTrigonometricFormBitForBit) {
    // The fixed seed gives the same numbers on each run, so a trial number in a failure message
    // can be reproduced.
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> coordinate(-2000.0, 2000.0);
    std::uniform_int_distribution<int> whole(-100000, 100000);
    const double corrections[] = {0.0, kSubLineCorrection, kSubLineCorrectionFloat, 1.0};
    for (int trial = 0; trial < 300'000; ++trial) {
        // Whole numbers in every third trial make exact ratios and axis-parallel lines more likely
        // than random fractions do. As 3 and 4 share no factor, twelve trials in a row pair both
        // sorts of line with all four corrections.
        const bool integral = trial % 3 == 0;
        const double dx = integral ? whole(random) : coordinate(random);
        const double dy = integral ? whole(random) : static_cast<float>(coordinate(random));
        const double correction = corrections[trial % 4];
        ASSERT_EQ(TurnOf(dx, dy, correction), TurnByTrigonometry(dx, dy, correction))
            << "trial " << trial << ": " << dx << ", " << dy << ", " << correction;
    }
    for (const double dy : {-5.0, 0.0, 7.0}) {
        // A vertical line has no leftward direction, so the correction must have no effect: the
        // reference is given 0.0 in its place.
        EXPECT_EQ(TurnOf(0.0, dy, kSubLineCorrection), TurnByTrigonometry(0.0, dy, 0.0));
    }
}

// MapToLine maps all points at once; each must be the very point the mapping gives one by one,
// for the window's rounding and for a precise view, mirrored or not, and for a model with a point
// that is not finite.
TEST(MapToLine, EveryPointIsTheMappingOfThatPointBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Points 0 and 1 form the base and are finite in all three models, so a mapping exists even
    // where later points hold infinity or NaN.
    const std::vector<ModelPoint> models[] = {
        {{0, 0, 1}, {50, 0, 1}, {50, 50, 1}, {0, 50, 1}, {25, 75, 1}, {-3.3f, 1e-7f, 1}},
        {{0, 0, 1}, {100, 0, 1}, {33.3f, -71.7f, 0.5f}, {1e30f, -1e-30f, 1}},
        {{0, 0, 1}, {100, 0, 1}, {inf, 5, 1}, {7, nan, 1}, {1, 2, inf}},
    };
    std::mt19937 random(17122026);
    std::uniform_real_distribution<double> coordinate(-3000.0, 3000.0);
    for (const auto& model : models) {
        for (int trial = 0; trial < 2000; ++trial) {
            FractalGenerator generator;
            for (const ModelPoint& p : model) {
                generator.points.Add(p);
            }
            // The remainders by 2, 4 and 3 vary independently, so twelve trials in a row cover
            // both precisions, mirrored or not, with and without the correction.
            generator.precise = trial % 2 == 1;
            const bool mirror = trial % 4 >= 2;
            const double x1 = coordinate(random), y1 = coordinate(random);
            const double x2 = coordinate(random), y2 = coordinate(random);
            const double correction = trial % 3 == 0 ? kSubLineCorrection : 0.0;
            const auto mapping = generator.MappingOnto(x1, y1, x2, y2, 1, correction);
            ASSERT_TRUE(mapping.has_value());
            ASSERT_TRUE(generator.MapToLine(x1, y1, x2, y2, 1, correction, mirror));
            for (int i = 0; i < generator.points.GetSize(); ++i) {
                ModelPoint p = generator.points[i];
                // MappingOnto knows nothing of mirroring, so the reference negates y itself before
                // applying the mapping.
                if (mirror) {
                    p.y = -p.y;
                }
                const CanvasPoint expected = mapping->Apply(p);
                const CanvasPoint mapped = generator.mappedPoints[i];
                const auto same = [](double a, double b) {
                    // Comparing bytes tells -0.0 from 0.0, which == would not. Two NaNs count as
                    // equal whatever their bits, since a NaN is the value that differs from
                    // itself.
                    return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
                };
                ASSERT_TRUE(same(mapped.x, expected.x) && same(mapped.y, expected.y) &&
                            same(mapped.w, expected.w))
                    << "trial " << trial << " point " << i << ": " << mapped.x << ", " << mapped.y
                    << " against " << expected.x << ", " << expected.y;
            }
        }
    }
}

// A model laid at once onto a line: each point is the sum the rules give, stored as the drawing
// stores it, and its device pixel is ToDevice of that point, also where points lie beyond the
// range converted at once (past 2^30 pixels, past the int range) or are not finite; the extent is
// that of the laid points. Models with points repeated, with w other than 1 and with points that
// are not finite; lines near the canvas and far off it, in the window's rounding and precise,
// mirrored or not, by the line's direction or by its slope.
TEST(LayModel, EveryPointAndPixelIsThatOfTheRules) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<ModelPoint> models[] = {
        {{0, 0, 1}, {25, 43.3f, 1}, {75, 43.3f, 1}, {100, 0, 1}},
        {{0, 0, 1}, {100, 0, 1}, {100, 100, 1}, {0, 100, 1}, {0, 0, 1}, {100, 0, 1}},
        {{0, 0, 1}, {33.3f, -71.7f, 0.5f}, {100, 0, 1}, {1e9f, -3e9f, 2}},
        {{0, 0, 1}, {inf, 5, 1}, {100, 0, 1}, {7, nan, 1}},
        {{0, 0, 1}, {100, 0, 1}, {7, nan, 1}, {50, 50, 1}},
    };
    std::mt19937 random(18122026);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (std::size_t m = 0; m < std::size(models); ++m) {
        for (int trial = 0; trial < 3000; ++trial) {
            FractalGenerator generator;
            for (const ModelPoint& p : models[m]) {
                generator.points.Add(p);
            }
            generator.height = 785;
            generator.xOffset = 10;
            generator.yOffset = 15;
            generator.precise = trial % 2 == 1;
            const bool mirrored = trial % 4 >= 2;
            // By slope, a line running right to left is laid half round.
            const bool bySlope = trial % 8 >= 4;
            // The index of the point (100, 0) that ends the base, which differs by model: 3 in the
            // first, 1 in the second and fifth, 2 in the third and fourth.
            const int baseEnd = m == 0 ? 3 : (m == 1 || m == 4 ? 1 : 2);
            // The points and settings must be in place before this call, and the layout is read
            // only after it.
            generator.BeginDrawing(nullptr, baseEnd, 0.5, false);
            // Near the canvas, a thousand times farther, and near the ends of the int range.
            const double reach = trial % 3 == 0 ? 2000.0 : (trial % 3 == 1 ? 2e6 : 3e9);
            const auto coordinate = [&] {
                return generator.Stored((unit(random) - 0.5) * 2.0 * reach);
            };
            const double x1 = coordinate(), y1 = coordinate();
            // The line itself stays short beside its distance from the origin: at most reach / 200
            // along either axis, which is 10 for a reach of 2000.
            const double x2 = x1 + generator.Stored((unit(random) - 0.5) * reach / 100.0);
            const double y2 = y1 + generator.Stored((unit(random) - 0.5) * reach / 100.0);
            ASSERT_TRUE(generator.Layout().CanLayModel());
            double xs[FractalGenerator::kMostLaidPoints];
            double ys[FractalGenerator::kMostLaidPoints];
            CPoint device[FractalGenerator::kMostLaidPoints];
            const FractalGenerator::Extent extent =
                generator.LayModel(x1, y1, x2, y2, bySlope, mirrored, xs, ys, device);
            // Laying by slope turns a leftward line half round, which reverses both components: a
            // direction of (-10, 4) is laid as (10, -4).
            const double flip = bySlope && x2 < x1 ? -1.0 : 1.0;
            // Canvas distance per model unit: a line of (10, 0) and a base of 100 give 0.1, so the
            // model point (100, 0) lands 10 from the start.
            const double alongX = flip * (x2 - x1) / generator.Layout().LayBaseLength();
            const double alongY = flip * (y2 - y1) / generator.Layout().LayBaseLength();
            double left = 0, right = 0, bottom = 0, top = 0;
            bool finite = true;
            for (int i = 0; i < generator.points.GetSize(); ++i) {
                const ModelPoint& p = generator.points[i];
                const double py = mirrored ? -static_cast<double>(p.y) : p.y;
                // The start is weighted by w, so a point with w = 0.5 takes half of x1. Rounding
                // happens once, on the finished sum.
                const double x = generator.Stored(p.x * alongX - py * alongY + p.w * x1);
                const double y = generator.Stored(p.x * alongY + py * alongX + p.w * y1);
                const auto same = [](double a, double b) {
                    return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
                };
                ASSERT_TRUE(same(xs[i], x) && same(ys[i], y))
                    << "model " << m << " trial " << trial << " point " << i << ": " << xs[i]
                    << ", " << ys[i] << " against " << x << ", " << y;
                ASSERT_EQ(device[i], generator.ToDevice(x, y))
                    << "model " << m << " trial " << trial << " point " << i << " at " << x << ", "
                    << y;
                finite = finite && std::isfinite(x) && std::isfinite(y);
                // The first point seeds the bounds; starting from 0 would stretch the extent to
                // the origin.
                left = i == 0 ? x : std::min(left, x);
                right = i == 0 ? x : std::max(right, x);
                bottom = i == 0 ? y : std::min(bottom, y);
                top = i == 0 ? y : std::max(top, y);
            }
            // With NaN, min and max depend on the order of their arguments, so the extent is
            // compared for finite points only.
            if (finite) {
                ASSERT_EQ(extent.width, right - left) << "model " << m << " trial " << trial;
                ASSERT_EQ(extent.height, top - bottom) << "model " << m << " trial " << trial;
            }
        }
    }
}

// Scenes are equal when they draw the same: models by what they hold, not by where they are.
TEST(FractalScene, EqualWhenTheyDrawTheSame) {
    CustomModel model;
    model.points.Add({0, 0, 1});
    model.points.Add({100, 0, 1});
    model.flags.Add(1);
    CustomModel other = model;
    other.flags[0] = 0;
    FractalScene base;
    base.typeKey = "Fract2";
    base.line = {0, 0, 500, 0};
    base.depth = 3;
    base.model = ShareModel(model);
    FractalScene copy = base;
    // Sharing the model a second time makes equality rest on its content, not on a common pointer.
    copy.model = ShareModel(model);
    EXPECT_EQ(base, copy);
    const auto changed = [&base](auto change) {
        FractalScene scene = base;
        change(scene);
        return scene;
    };
    // The other model differs in a single flag, which is enough to make the scenes unequal.
    EXPECT_NE(base, changed([&](FractalScene& s) { s.model = ShareModel(other); }));
    EXPECT_NE(base, changed([](FractalScene& s) { s.model.reset(); }));
    EXPECT_NE(base, changed([](FractalScene& s) { s.typeKey = "Fract5"; }));
    EXPECT_NE(base, changed([](FractalScene& s) { s.line.endY = 1; }));
    EXPECT_NE(base, changed([](FractalScene& s) { s.depth = 4; }));
    EXPECT_NE(base, changed([](FractalScene& s) { s.view.zoom = 2; }));
    EXPECT_NE(base, changed([](FractalScene& s) { s.depthFollowsZoom = true; }));
    FractalScene none = base;
    none.model.reset();
    // Two scenes without a model are equal as well, so comparing must cope with an empty pointer
    // on both sides.
    EXPECT_EQ(none, changed([](FractalScene& s) { s.model.reset(); }));
}
