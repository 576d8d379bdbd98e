// What a fractal window shows, as one value: the kind, the line, the depth, the model and the
// view. It is the body of a document, what an opener asks of a new window, the core of the
// renderer's options and what a kept picture was drawn from. The model is shared and never
// changed once made, so a scene is copied cheaply and read from any thread.
#pragma once

#include "fractals/geometry.h"
#include "fractals/palettes.h"

#include <memory>
#include <string>

// What of the canvas a window shows: the point p of the drawing at zoom x p + offset, in canvas
// units (x to the right, y up). The identity view is the window's own picture.
struct FractalView {
    double zoom = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    bool operator==(const FractalView&) const = default;

    bool IsIdentity() const { return zoom == 1.0 && offsetX == 0.0 && offsetY == 0.0; }
    // Where a canvas point shows, and which canvas point shows at a place.
    double ViewX(double x) const { return zoom * x + offsetX; }
    double ViewY(double y) const { return zoom * y + offsetY; }
    double CanvasX(double x) const { return (x - offsetX) / zoom; }
    double CanvasY(double y) const { return (y - offsetY) / zoom; }
    // The view zoomed by factor about the shown point (x, y), which stays where it is.
    FractalView ZoomedAbout(double factor, double x, double y) const {
        return {zoom * factor, factor * (offsetX - x) + x, factor * (offsetY - y) + y};
    }
    FractalView Panned(double dx, double dy) const { return {zoom, offsetX + dx, offsetY + dy}; }
    // Whether every number of it is finite and the zoom positive.
    bool IsValid() const;
};

// Whether the labels are drawn over the figure: in every view but the window's own picture,
// where the figure is drawn over them.
inline bool LabelsOnTop(const FractalView& view) {
    return !view.IsIdentity();
}

using SharedModel = std::shared_ptr<const CustomModel>;

// A model to share between scenes.
inline SharedModel ShareModel(CustomModel model) {
    return std::make_shared<const CustomModel>(std::move(model));
}

struct FractalScene {
    std::string typeKey; // empty: no kind
    Line line;
    int depth = 2;
    // The model drawn instead of the kind's default one; null for the default.
    SharedModel model;
    // What of the drawing is shown, and whether the depth drawn follows its zoom.
    FractalView view;
    bool depthFollowsZoom = false;
    // The colours its figures are drawn in, on which background.
    ColourScheme colours;

    const CustomModel* Model() const { return model.get(); }
    // Equal scenes draw the same picture: their models are compared by what they hold.
    bool operator==(const FractalScene& other) const;
};
