// The window's mapping between the drawing and its pixels: a pixel's canvas point shows at that
// pixel again, at every zoom, and a picture through one view lies where another view shows it.
#include "fractals/view_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(ViewTransform, PixelsComeBackThroughTheCanvasAtEveryZoom) {
    for (int power = 0; power <= 13; ++power) {
        const double zoom = std::pow(10.0, power);
        // Zoomed about a point off the canvas's grid, as a wheel zooms about the cursor.
        const FractalView view = FractalView{}.ZoomedAbout(zoom, 333.3, 123.45);
        const ViewTransform transform(800, view);
        for (const ViewPoint pixel : {ViewPoint{0.5, 0.5}, {640.25, 399.75}, {1279.5, 799.5}}) {
            const ViewPoint back = transform.PixelOf(transform.CanvasAt(pixel));
            // To a few steps of the doubles that hold the view's offset: a millionth of a pixel
            // at 10^8, a quarter of one at 10^13, where the offset is some 3 x 10^15.
            const double largest = std::max(std::abs(view.offsetX), std::abs(view.offsetY));
            const double within = 4.0 * (std::nextafter(largest, 2.0 * largest + 1.0) - largest);
            EXPECT_LE(std::abs(back.x - pixel.x), within) << "zoom 1e" << power;
            EXPECT_LE(std::abs(back.y - pixel.y), within) << "zoom 1e" << power;
        }
        // Neighbouring pixels are told apart on the canvas.
        EXPECT_LT(transform.CanvasAt({100.0, 100.0}).x, transform.CanvasAt({101.0, 100.0}).x);
    }
}

TEST(ViewTransform, APictureThroughOneViewLiesWhereTheOtherShowsIt) {
    const FractalView from = FractalView{}.ZoomedAbout(3.0, 200.0, 80.0).Panned(12.0, -7.0);
    const FractalView to = from.ZoomedAbout(1.25, 50.0, 300.0);
    const ViewTransform before(400, from);
    const ViewTransform after(400, to);
    const PixelMap laid = after.FromPictureOf(from);
    EXPECT_DOUBLE_EQ(laid.scale, 1.25);
    for (const ViewPoint canvas : {ViewPoint{0.0, 0.0}, {250.0, 40.0}, {-30.0, 310.0}}) {
        const ViewPoint was = before.PixelOf(canvas);
        const ViewPoint is = after.PixelOf(canvas);
        EXPECT_NEAR(laid.scale * was.x + laid.dx, is.x, 1e-9);
        EXPECT_NEAR(laid.scale * was.y + laid.dy, is.y, 1e-9);
    }
}
