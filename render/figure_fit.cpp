#include "render/figure_fit.h"

#include "fractals/view_transform.h"
#include "platform/qt_common.h"
#include "render/fractal_picture.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool ViewNavigable(const FractalView& view) {
    return view.IsValid() && view.zoom >= kLeastZoom && view.zoom <= kMostZoom;
}

// Where a figure's pixels lie in a picture: the middle of their box, its width and height, and
// whether it reaches the picture's edge (so that more of it may lie beyond).
struct InkFound {
    double middleX = 0, middleY = 0, width = 0, height = 0;
    bool atEdge = false;
};

std::optional<InkFound> FigureInk(const FractalInputs& inputs, const FractalView& view) {
    FractalInputs figure = inputs;
    figure.scene.view = view;
    figure.drawLabels = false;
    figure.scene.colours.smooth = false;
    figure.labelLine.reset();
    figure.cancel = nullptr;
    QImage image;
    FractalPicture::DrawOnce(figure, image);
    if (image.isNull()) {
        return std::nullopt;
    }
    const QRgb background = (PixelValue(inputs.scene.colours.background) & 0xffffffu);
    int x0 = image.width(), x1 = -1, y0 = image.height(), y1 = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0xffffffu) != background) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        return std::nullopt;
    }
    InkFound found{(x0 + x1 + 1) / 2.0, (y0 + y1 + 1) / 2.0, x1 + 1.0 - x0, y1 + 1.0 - y0};
    found.atEdge = x0 == 0 || y0 == 0 || x1 == image.width() - 1 || y1 == image.height() - 1;
    return found;
}

// The view moved so that the figure's pixels, as found in it, stand in the window's middle:
// panning moves no pixel of the figure against another.
FractalView Centred(const FractalView& view, const InkFound& found, int width, int height) {
    return view.Panned(width / 2.0 - found.middleX, found.middleY - height / 2.0);
}

} // namespace

std::optional<FractalView> FitView(const FractalInputs& inputs) {
    const int width = inputs.windowWidth;
    const int height = inputs.windowHeight;
    if (width <= kCanvasInset || height <= kCanvasInset) {
        return std::nullopt;
    }
    // From far out about the window's middle, farther while the figure reaches the edge.
    constexpr double kFarOut = 1.0 / 8.0;
    const ViewPoint middle =
        ViewTransform(height, FractalView{}).ShownAt({width / 2.0, height / 2.0});
    std::optional<InkFound> found;
    FractalView view;
    for (int step = 1; step <= 4; ++step) {
        view = FractalView{}.ZoomedAbout(std::pow(kFarOut, step), middle.x, middle.y);
        if (view.zoom < kLeastZoom) {
            break;
        }
        found = FigureInk(inputs, view);
        if (!found || !found->atEdge) {
            break;
        }
    }
    if (!found) {
        return std::nullopt;
    }
    // Then zoomed about the window's middle, with the figure centred there, until it fills the
    // room, each time drawn at the size it shows (at the depth that view draws, where the depth
    // follows the zoom). A side of the figure that does not grow with the zoom (the Cantor
    // kinds' rows stand apart by pixels) sets no zoom once it is seen not to.
    const double room = 1.0 - 2.0 * kFitMargin;
    bool widthGrows = true;
    bool heightGrows = true;
    view = Centred(view, *found, width, height);
    for (int round = 0; round < 12; ++round) {
        double factor = std::numeric_limits<double>::infinity();
        if (widthGrows) {
            factor = std::min(factor, room * width / found->width);
        }
        if (heightGrows) {
            factor = std::min(factor, room * height / found->height);
        }
        if (!std::isfinite(factor) || std::abs(factor - 1.0) < 1e-3) {
            break;
        }
        // What does not grow stays where it stands against the line, which the zoom moves:
        // such a figure is zoomed by at most twice at a time, and centred again.
        if (!widthGrows || !heightGrows) {
            factor = std::clamp(factor, 0.5, 2.0);
        }
        const FractalView zoomed = view.ZoomedAbout(factor, middle.x, middle.y);
        if (!ViewNavigable(zoomed)) {
            break;
        }
        const std::optional<InkFound> seen = FigureInk(inputs, zoomed);
        if (!seen) {
            break;
        }
        // Told from a zoom large enough that a pixel's rounding cannot hide it, and from a
        // figure seen whole.
        if (std::abs(std::log(factor)) > std::log(1.25) && !seen->atEdge) {
            const auto grows = [factor](double now, double before) {
                return std::log(now / before) / std::log(factor) > 0.5;
            };
            widthGrows = widthGrows && grows(seen->width, found->width);
            heightGrows = heightGrows && grows(seen->height, found->height);
        }
        view = Centred(zoomed, *seen, width, height);
        found = seen;
    }
    if (const std::optional<InkFound> last = FigureInk(inputs, view)) {
        view = Centred(view, *last, width, height);
    }
    return ViewNavigable(view) ? std::optional<FractalView>(view) : std::nullopt;
}
