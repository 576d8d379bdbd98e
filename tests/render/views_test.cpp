// Views of a window's drawing on images: zoomed, panned and very deep.
#include "filling_lines.h"
#include "fractals/draw_fractal.h"
#include "fractals/kinds.h"
#include "image_counts.h"
#include "render/fractal_picture.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The figure alone, so that pictures of different lines compare (their labels differ).
QImage Figure(FractalInputs inputs) {
    inputs.drawLabels = false;
    QImage image;
    FractalPicture::DrawOnce(inputs, image);
    return image;
}

Line Scaled(const Line& line, int numerator, int denominator) {
    return {line.startX * numerator / denominator, line.startY * numerator / denominator,
            line.endX * numerator / denominator, line.endY * numerator / denominator};
}

class Views : public ::testing::TestWithParam<FillingLine> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Kinds, Views, ::testing::ValuesIn(kFillingLines),
                         [](const auto& info) { return std::string(info.param.typeKey); });

// A view zoomed twice shows what a window draws on a line twice as long, laid so that the point
// zoomed about stays where it was. About the origin that is the doubled line itself; about
// another point the doubled line panned, and, within the 32-bit rounding of the mapping (which
// a line moved by whole units may round a pixel differently), the doubled line moved there.
TEST_P(Views, ZoomedTwiceIsTheDrawingOfALineTwiceAsLong) {
    const FillingLine& kind = GetParam();
    // A quarter of the filling line, so that the doubled figure stays well inside the canvas.
    const Line quarter = Scaled(kind.line, 1, 4);
    FractalInputs window = FillingInputs(kind, kind.testDepth - 2, false);
    window.scene.line = quarter;
    FractalInputs doubled = window;
    doubled.scene.line = Scaled(quarter, 2, 1);

    FractalInputs zoomed = window;
    zoomed.scene.view = FractalView{}.ZoomedAbout(2.0, 0, 0);
    const QImage expected = Figure(doubled);
    EXPECT_GT(Inked(expected), 1000);
    EXPECT_EQ(Differing(Figure(zoomed), expected), 0);

    constexpr int kX = 60;
    constexpr int kY = 20;
    zoomed.scene.view = FractalView{}.ZoomedAbout(2.0, kX, kY);
    doubled.scene.view = FractalView{}.Panned(-kX, -kY);
    const QImage aboutPoint = Figure(zoomed);
    EXPECT_EQ(Differing(aboutPoint, Figure(doubled)), 0);
    doubled.scene.view = {};
    doubled.scene.line = {doubled.scene.line.startX - kX, doubled.scene.line.startY - kY,
                          doubled.scene.line.endX - kX, doubled.scene.line.endY - kY};
    EXPECT_LE(Differing(aboutPoint, Figure(doubled)), Inked(expected) / 200);
}

// Panning a view by k pixels moves every pixel of its picture by k pixels, away from the edges,
// where parts come into view or leave it. (The window's own picture keeps the canvas rule, which
// leaves steps that start above the canvas undivided; a view shows them whole.)
TEST_P(Views, PanningShiftsThePictureByAsManyPixels) {
    const FillingLine& kind = GetParam();
    constexpr int kRight = 37;
    constexpr int kDown = 23;
    constexpr int kMargin = 4;
    for (const FractalView& from :
         {FractalView{}.Panned(-5, 3), FractalView{}.ZoomedAbout(1.25, 400.5, 20.25)}) {
        FractalInputs still = FillingInputs(kind, kind.testDepth - 2, false);
        still.scene.view = from;
        FractalInputs panned = still;
        panned.scene.view = from.Panned(kRight, -kDown);
        const QImage before = Figure(still);
        const QImage after = Figure(panned);
        long long differing = 0;
        for (int y = kMargin; y + kDown + kMargin < before.height(); ++y) {
            for (int x = kMargin; x + kRight + kMargin < before.width(); ++x) {
                differing += before.pixel(x, y) != after.pixel(x + kRight, y + kDown) ? 1 : 0;
            }
        }
        EXPECT_GT(Inked(before), 1000);
        EXPECT_EQ(differing, 0) << "from zoom " << from.zoom;
    }
}

// A view draws every step that can reach what it shows: the window's rule that a step goes on
// only while it starts below the canvas top and left of its right edge does not hold in a view.
// Zoomed out, the tree whose crown rises above the window's canvas is drawn whole, as a window
// draws it on a line small enough to fit; zoomed in on the snowflake's left edge, the steps that
// start above or right of the view still draw their part of it.
TEST(ViewsDropTheCanvasRule, ZoomedOutShowsTheWholeFigure) {
    FractalInputs window;
    window.scene.typeKey = "Fract12";
    window.scene.line = {200, 0, 520, 0};
    window.scene.depth = 10;
    window.windowWidth = 620;
    window.windowHeight = 400;
    FractalInputs small = window;
    small.scene.line = {50, 0, 130, 0};
    window.scene.view = FractalView{}.ZoomedAbout(0.25, 0, 0);
    const QImage expected = Figure(small);
    EXPECT_GT(Inked(expected), 1000);
    EXPECT_EQ(Differing(Figure(window), expected), 0);
}

TEST(ViewsDropTheCanvasRule, ZoomedInKeepsStepsThatStartOutside) {
    FractalInputs snowflake;
    snowflake.scene.typeKey = "Fract9";
    snowflake.scene.line = {0, 0, 500, 0};
    snowflake.scene.depth = 40;
    snowflake.windowWidth = 790;
    snowflake.windowHeight = 590;
    for (const double zoom : {5.0, 1.0e3}) {
        snowflake.scene.view = FractalView{}.ZoomedAbout(zoom, 82, 288);
        EXPECT_GT(Inked(Figure(snowflake)), 1000) << "zoom " << zoom;
    }
}

// Deep in a view the mapping keeps double precision: a vertex of the Koch curve, where one
// segment of the model ends and the next begins and which therefore lies on the curve at every
// depth, is still inked where it belongs at a zoom of 10^12, and the curve runs through it.
TEST(DeepViews, KochCurveKeepsItsVertexAtATrillion) {
    FractalInputs inputs;
    inputs.scene.typeKey = "Fract8";
    inputs.scene.line = {0, 50, 1200, 50};
    inputs.windowWidth = 1280;
    inputs.windowHeight = 800;
    inputs.drawLabels = false;
    // The model's second point, 100/3 as a float, on a line twelve times the base.
    const double vertexX = 12.0 * static_cast<double>(static_cast<float>(100.0 / 3.0));
    const double vertexY = 50.0;
    const int column = static_cast<int>(kWindowXOffset + vertexX);
    const int row = static_cast<int>(inputs.windowHeight - kCanvasInset - kWindowYOffset - vertexY);
    for (const double zoom : {1.0e3, 1.0e6, 1.0e9, 1.0e12}) {
        for (const int depth : {60, DepthFollowingZoom("Fract8", nullptr, 2, zoom)}) {
            inputs.scene.depth = depth;
            inputs.scene.view = FractalView{}.ZoomedAbout(zoom, vertexX, vertexY);
            const QImage image = Figure(inputs);
            long long nearVertex = 0;
            for (int y = row - 2; y <= row + 2; ++y) {
                for (int x = column - 2; x <= column + 2; ++x) {
                    nearVertex += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
                }
            }
            EXPECT_GT(nearVertex, 0) << "zoom " << zoom << ", depth " << depth;
            // The curve runs on through the picture: ink reaches far from the vertex.
            EXPECT_GT(Inked(image), 500) << "zoom " << zoom << ", depth " << depth;
        }
    }
}

TEST(ViewMath, ZoomingAboutAPointKeepsItWhereItIs) {
    const FractalView view = FractalView{}.ZoomedAbout(7.0, 10.0, -3.0).Panned(2.5, 4.0);
    const FractalView zoomed = view.ZoomedAbout(1.25, 123.25, 45.5);
    EXPECT_DOUBLE_EQ(zoomed.zoom, 7.0 * 1.25);
    EXPECT_DOUBLE_EQ(zoomed.ViewX(view.CanvasX(123.25)), 123.25);
    EXPECT_DOUBLE_EQ(zoomed.ViewY(view.CanvasY(45.5)), 45.5);
    EXPECT_DOUBLE_EQ(view.CanvasX(view.ViewX(-17.0)), -17.0);
}

TEST(ViewMath, OnlyWholeViewedLinesDrawAsAWindowWithThatLine) {
    const Line line{0, 0, 500, 0};
    EXPECT_TRUE(ViewLine(line, {}).Whole());
    EXPECT_TRUE(ViewLine(line, FractalView{}.ZoomedAbout(2.0, 30, 7)).Whole());
    EXPECT_FALSE(ViewLine(line, FractalView{}.ZoomedAbout(1.25, 30, 7)).Whole());
    EXPECT_FALSE(ViewLine(line, FractalView{}.ZoomedAbout(1e12, 30, 7)).Whole());
}

TEST(ViewMath, DepthFollowsTheZoomByTheLargestPiece) {
    const struct {
        double zoom;
        double ratio;
        int depth;
        int expected;
    } cases[] = {
        {1.0, 1.0 / 3, 5, 5},          // the window's own picture
        {3.0, 1.0 / 3, 5, 6},          // one piece's scale: one level
        {3.01, 1.0 / 3, 5, 7},         // a little more: the next level too
        {9.0, 1.0 / 3, 5, 7},          //
        {1.0e6, 0.5, 2, 22},           // 2^20 < 10^6 < 2^20 * 2
        {1.0 / 3, 1.0 / 3, 5, 4},      // zoomed out: a level less
        {1.0e-3, 0.5, 3, 0},           // never below 0
        {1.0e13, 0.999999, 1990, 2000} // never past the deepest level
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DepthForZoom(c.depth, c.zoom, c.ratio), c.expected) << c.zoom << " " << c.ratio;
    }
    // A model whose pieces do not shrink leaves the depth alone.
    EXPECT_EQ(DepthForZoom(4, 1000.0, 1.0), 4);
    EXPECT_EQ(DepthForZoom(4, 1000.0, 0.0), 4);
    // Each kind's default pieces: the triangle's halve; the Koch curve's largest is 34 of 100,
    // its fourth point standing at 66, so 27 times closer takes four levels.
    EXPECT_EQ(DepthFollowingZoom("Fract8", nullptr, 2, 27.0), 6);
    EXPECT_EQ(DepthFollowingZoom("Fract2", nullptr, 2, 8.0), 5);
}
