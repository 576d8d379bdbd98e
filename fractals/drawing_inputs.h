// What one drawing of a fractal reads and tells: the view, the inputs, what was drawn, and the
// window's canvas offsets.
#pragma once

#include "fractals/drawing_budget.h"
#include "fractals/fractal_scene.h"
#include "fractals/geometry.h"
#include "platform/cdc.h"

#include <atomic>
#include <optional>
#include <string_view>

// The closest and the farthest a view may be zoomed.
constexpr double kLeastZoom = 1.0e-3;
constexpr double kMostZoom = 1.0e13;

// The whole canvas units of a view's offset that a drawing moves the device by instead of the
// line: both at most 2^24, so that the device offsets stay exact; otherwise none.
struct DeviceShift {
    double x = 0.0;
    double y = 0.0;
};
DeviceShift DeviceShiftOf(const FractalView& view);

// The line a view shows, in canvas units: the window's line moved by the view.
struct ViewedLine {
    double startX = 0, startY = 0, endX = 0, endY = 0;
    // Whether its ends are whole canvas units within int, so it is drawn exactly as a window
    // with that line; otherwise it is drawn in double precision.
    bool Whole() const;
};
ViewedLine ViewLine(const Line& line, const FractalView& view);

// The depth drawn at a zoom when the depth follows it: deeper by as many levels as the largest
// piece, `ratio` of its line, takes to shrink by the zoom, so figures still reach the pixel;
// shallower by as many when zoomed out, never below 0 or past the deepest level. A ratio that
// does not shrink leaves the depth as it is.
int DepthForZoom(int depth, double zoom, double ratio);

// How a drawn curve lays its figures' points in floats: the fastest way found (eight at a time
// where the processor has AVX2), or, for comparing them, four at a time or eight at a time
// skipping or storing throughout. Every way sets the same pixels.
enum class FloatLaying { Fastest, ByFours, ByEightsSkipping, ByEightsStoring };

struct FractalInputs {
    // The kind, line, depth drawn (a depth that follows the zoom is already worked out), model
    // and view.
    FractalScene scene;
    // The outer size of the view window; the canvas is 5 pixels smaller each way.
    int windowWidth = 0;
    int windowHeight = 0;
    // The exact drawing subdivides every figure down to the depth, however small; otherwise no
    // figure smaller than a pixel is subdivided and what cannot be seen is skipped.
    bool exact = false;
    // A bounded drawing in which a figure smaller than a pixel still grows what grows on it,
    // until all of that would stay within one pixel, lie within half a pixel of the figure's
    // line or fall on pixels already drawn: the deep levels keep their pixels where they spread
    // beyond their first figure (the Pythagoras tree's crown). Slower; the other kinds draw as
    // without it.
    bool fine = false;
    // The most work the drawing does, in steps taken and primitives issued together.
    long long workBudget = kWorkBudget;
    // The line whose numbers the labels say, where it is not the line drawn: a picture drawn
    // larger than its window draws a larger line and keeps the window's numbers.
    std::optional<Line> labelLine;
    // What is drawn: the three labels, the figure, or both (labels first).
    bool drawLabels = true;
    bool drawFigure = true;
    // Set from another thread to stop the drawing.
    const std::atomic<bool>* cancel = nullptr;
    // The figure drawn this many times finer than the window, each way, onto a device as much
    // larger, to be laid back onto the window's pixels as smooth edges: the same figure, its
    // canvas, offsets and line all scaled alike.
    int finer = 1;
    FloatLaying laying = FloatLaying::Fastest;
};

// The inputs of a window of the outer size showing the scene, at the default budget: what every
// drawing of a scene starts from, before it says what else it wants (exact, a budget, no labels).
inline FractalInputs WindowInputs(const FractalScene& scene, int windowWidth, int windowHeight) {
    FractalInputs inputs;
    inputs.scene = scene;
    inputs.windowWidth = windowWidth;
    inputs.windowHeight = windowHeight;
    return inputs;
}

struct FractalDrawn {
    bool kindKnown = false;         // the type key names a kind, so a drawing was made
    bool customModelLoaded = false; // the custom model was loaded into the generator
    bool budgetReached = false;     // the work budget or the level limit cut the drawing short
    bool cancelled = false;         // the drawing was stopped from another thread
    // The deepest level a step of the figure reached, -1 for none. Below the depth, every deeper
    // depth draws the same figure: nothing reached the drawing level.
    int deepestLevel = -1;
    // A fine drawing of the same inputs would set pixels this one leaves out: a figure under a
    // pixel stopped growing above the depth.
    bool finer = false;

    // Takes in what another part of the same picture (a tile, a band) found: the picture is cut
    // short, cancelled or finer where any part is, and reaches the deepest level any part does.
    void Add(const FractalDrawn& part) {
        budgetReached = budgetReached || part.budgetReached;
        cancelled = cancelled || part.cancelled;
        deepestLevel = deepestLevel > part.deepestLevel ? deepestLevel : part.deepestLevel;
        finer = finer || part.finer;
    }
};

// How far right of the start label the depth label stands, and how far left of the line's end
// the end label is placed from.
constexpr int kDepthLabelOffset = 30;

// Canvas offsets of a fractal window.
constexpr float kWindowXOffset = 10.0f;
constexpr float kWindowYOffset = 15.0f;
// How much smaller the canvas is than the window, each way.
constexpr int kCanvasInset = 5;

// The x from which the end label is placed: endX - startX - 30, kept within int.
int EndLabelX(int startX, int endX);
