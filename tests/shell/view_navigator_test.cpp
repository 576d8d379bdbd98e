#include "shell/view_navigator.h"

#include "fractals/drawing_inputs.h"

#include <gtest/gtest.h>

// A zoom about a window pixel keeps the same canvas point under it, and stops at the limits
// instead of passing them or changing nothing silently.
TEST(ViewNavigator, ZoomKeepsThePointUnderTheCursorAndStopsAtTheLimits) {
    const QSize window(620, 400);
    const QPointF at(123.5, 77.25);
    for (const FractalView& from : {FractalView{}, FractalView{}.ZoomedAbout(3.0, 40, -8),
                                    FractalView{}.Panned(-250.5, 12)}) {
        const ViewNavigator before(window, from);
        const std::optional<FractalView> zoomed = before.ZoomedAt(1.25, at);
        ASSERT_TRUE(zoomed.has_value());
        EXPECT_DOUBLE_EQ(zoomed->zoom, from.zoom * 1.25);
        const QPointF kept = ViewNavigator(window, *zoomed).CanvasPointAt(at);
        EXPECT_NEAR(kept.x(), before.CanvasPointAt(at).x(), 1e-9);
        EXPECT_NEAR(kept.y(), before.CanvasPointAt(at).y(), 1e-9);
    }
    const ViewNavigator closest(window, FractalView{kMostZoom, 0, 0});
    EXPECT_FALSE(closest.ZoomedAt(2.0, at).has_value());
    const std::optional<FractalView> clamped =
        ViewNavigator(window, FractalView{kMostZoom / 1.5, 0, 0}).ZoomedAt(2.0, at);
    ASSERT_TRUE(clamped.has_value());
    EXPECT_EQ(clamped->zoom, kMostZoom);
    for (const double factor : {0.0, -2.0, std::nan("")}) {
        EXPECT_FALSE(ViewNavigator(window, {}).ZoomedAt(factor, at).has_value()) << factor;
    }
    EXPECT_FALSE(ViewNavigator::Allows(FractalView{kLeastZoom / 2, 0, 0}));
    EXPECT_FALSE(ViewNavigator::Allows(FractalView{1, std::nan(""), 0}));
    EXPECT_TRUE(ViewNavigator::Allows(FractalView{kLeastZoom, -1e300, 1e300}));
}

// Dragging right and down by some pixels moves the picture as far: the canvas point that was
// under the start pixel is under the end pixel.
TEST(ViewNavigator, PanMovesThePictureWithTheDrag) {
    const QSize window(400, 300);
    const ViewNavigator before(window, FractalView{}.ZoomedAbout(2.0, 100, 50));
    const QPointF from(50, 60);
    const QPointF to(81, 43);
    const ViewNavigator after(window, before.PannedBy(to - from));
    EXPECT_EQ(after.CanvasPointAt(to), before.CanvasPointAt(from));
}
