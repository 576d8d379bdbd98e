// The zoom and pan arithmetic of a fractal window, apart from the widget: which view a zoom or a
// pan leads to, which canvas point a window pixel shows, and what the status bar says of it.
#pragma once

#include "fractals/fractal_scene.h"

#include <QPointF>
#include <QSize>
#include <QString>
#include <optional>

class ViewNavigator {
public:
    // A window of this outer size showing this view.
    ViewNavigator(QSize window, const FractalView& view) : window(window), view(view) {}

    // Whether a window may show the view: its numbers finite, its zoom within the limits.
    static bool Allows(const FractalView& view);
    // The view zoomed by factor about the window pixel at, which keeps showing the same point;
    // nothing where the zoom would not change (at a limit, or a factor that is not positive).
    std::optional<FractalView> ZoomedAt(double factor, QPointF at) const;
    // The view moved by this many window pixels (right and down).
    FractalView PannedBy(QPointF pixels) const;
    // The point shown at a window pixel, in the view's canvas units (before the view is undone).
    QPointF ShownAt(QPointF at) const;
    // The point of the drawing, in canvas units, shown at a window pixel.
    QPointF CanvasPointAt(QPointF at) const;
    // The zoom and the point under the cursor.
    QString Status(std::optional<QPointF> cursor) const;

private:
    QSize window;
    FractalView view;
};
