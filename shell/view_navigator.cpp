/*
 * Works out zooms, pans and the status text for one window size and one view, and changes neither:
 * a zoom or pan hands back a new view for the caller to take over. Pixels are mapped through a
 * ViewTransform built from the window's height and the view.
 */
#include "shell/view_navigator.h"

#include "fractals/drawing_inputs.h"
#include "fractals/view_transform.h"

#include <algorithm>
#include <cmath>

bool ViewNavigator::Allows(const FractalView& view) {
    return view.IsValid() && view.zoom >= kLeastZoom && view.zoom <= kMostZoom;
}

std::optional<FractalView> ViewNavigator::ZoomedAt(double factor, QPointF at) const {
    // The limits can cut the factor: at half of kMostZoom, a factor of 8 acts as 2. A NaN factor
    // is refused too, as it is not greater than 0.
    const double zoom = std::clamp(view.zoom * factor, kLeastZoom, kMostZoom);
    if (!(factor > 0.0) || zoom == view.zoom) {
        return std::nullopt;
    }
    const QPointF shown = ShownAt(at);
    return view.ZoomedAbout(zoom / view.zoom, shown.x(), shown.y());
}

FractalView ViewNavigator::PannedBy(QPointF pixels) const {
    // Pixels count downward and the view upward, so (10, 5) becomes (10, -5).
    return view.Panned(pixels.x(), -pixels.y());
}

QPointF ViewNavigator::ShownAt(QPointF at) const {
    const ViewPoint shown = ViewTransform(window.height(), view).ShownAt({at.x(), at.y()});
    return {shown.x, shown.y};
}

QPointF ViewNavigator::CanvasPointAt(QPointF at) const {
    const ViewPoint canvas = ViewTransform(window.height(), view).CanvasAt({at.x(), at.y()});
    return {canvas.x, canvas.y};
}

QString ViewNavigator::Status(std::optional<QPointF> cursor) const {
    const double zoom = view.zoom;
    QString text = zoom >= 1e6 || zoom < 0.01
                       ? QStringLiteral("Zoom %1x").arg(zoom, 0, 'e', 3)
                       : QStringLiteral("Zoom %L1x").arg(zoom, 0, 'f', zoom < 10 ? 3 : 1);
    if (cursor) {
        // Enough decimals to tell neighbouring pixels apart.
        const int decimals =
            std::clamp(static_cast<int>(std::ceil(std::log10(std::max(zoom, 1.0)))) + 1, 1, 15);
        // Zoom 250 gives four decimals, zoom 1 gives one.
        const QPointF point = CanvasPointAt(*cursor);
        text += QStringLiteral("   x: %1  y: %2")
                    .arg(point.x(), 0, 'f', decimals)
                    .arg(point.y(), 0, 'f', decimals);
    }
    return text;
}
