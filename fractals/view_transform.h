// One window's mapping between the drawing and its pixels, for everything that asks where a
// point of the figure shows: the window's navigation and status, the picture standing in while
// a new one is drawn, and the tests. A canvas point (the drawing's units, y up from the canvas's
// base) is shown by the view at zoom * p + offset, and a shown point stands at the window pixel
// (x + kWindowXOffset, canvas height - kWindowYOffset - y).
#pragma once

#include "fractals/drawing_inputs.h"
#include "fractals/fractal_scene.h"

struct ViewPoint {
    double x = 0.0;
    double y = 0.0;
};

// A picture's pixels laid onto another's: p' = scale * p + (dx, dy).
struct PixelMap {
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;
};

class ViewTransform {
public:
    ViewTransform(int windowHeight, const FractalView& view)
        : baseline(static_cast<double>(windowHeight) - kCanvasInset - kWindowYOffset), view(view) {}

    // The view's shown point at a window pixel, and the pixel of a shown point.
    ViewPoint ShownAt(ViewPoint pixel) const {
        return {pixel.x - kWindowXOffset, baseline - pixel.y};
    }
    ViewPoint PixelOfShown(ViewPoint shown) const {
        return {shown.x + kWindowXOffset, baseline - shown.y};
    }
    // The canvas point at a window pixel, and the pixel of a canvas point.
    ViewPoint CanvasAt(ViewPoint pixel) const {
        const ViewPoint shown = ShownAt(pixel);
        return {view.CanvasX(shown.x), view.CanvasY(shown.y)};
    }
    ViewPoint PixelOf(ViewPoint canvas) const {
        return PixelOfShown({view.ViewX(canvas.x), view.ViewY(canvas.y)});
    }
    // Where the pixels of this window's picture drawn through `from` lie in its picture through
    // its own view.
    PixelMap FromPictureOf(const FractalView& from) const {
        const double scale = view.zoom / from.zoom;
        return {scale, kWindowXOffset + view.offsetX - scale * (kWindowXOffset + from.offsetX),
                baseline * (1.0 - scale) + scale * from.offsetY - view.offsetY};
    }

private:
    double baseline;
    FractalView view;
};
