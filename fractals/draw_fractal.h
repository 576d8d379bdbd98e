// The drawing of one fractal from plain inputs: what a fractal window paints, with its labels.
#pragma once

#include "cdc.h"
#include "fractal_generator.h"
#include "geometry.h"

#include <string_view>

struct FractalInputs {
    std::string_view typeKey;
    Line line;
    int depth = 0;
    // The outer size of the view window; the canvas is 5 pixels smaller each way.
    int windowWidth = 0;
    int windowHeight = 0;
    // The model the editor handed over, or none for the kind's default model.
    const CustomModel* customModel = nullptr;
    // The exact drawing subdivides every figure down to the depth, however small; otherwise no
    // figure smaller than a pixel is subdivided and what cannot be seen is skipped.
    bool exact = false;
    // The most work the drawing does, in steps taken and primitives issued together.
    long long workBudget = kWorkBudget;
    // What is drawn: the three labels, the figure, or both (labels first).
    bool drawLabels = true;
    bool drawFigure = true;
    // Set from another thread to stop the drawing.
    const std::atomic<bool>* cancel = nullptr;
};

struct FractalDrawn {
    bool kindKnown = false;         // the type key names a kind, so a drawing was made
    bool customModelLoaded = false; // the custom model was loaded into the generator
    bool budgetReached = false;     // the work budget or the level limit cut the drawing short
    bool cancelled = false;         // the drawing was stopped from another thread
    // The deepest level a step of the figure reached, -1 for none. Below the depth, every deeper
    // depth draws the same figure: nothing reached the drawing level.
    int deepestLevel = -1;
};

// Canvas offsets of a fractal window.
constexpr float kWindowXOffset = 10.0f;
constexpr float kWindowYOffset = 15.0f;
// How much smaller the canvas is than the window, each way.
constexpr int kCanvasInset = 5;

FractalDrawn DrawFractal(CDC& dc, const FractalInputs& inputs);

// The x from which the end label is placed: endX - startX - 30, kept within int.
int EndLabelX(int startX, int endX);
