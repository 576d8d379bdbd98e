// The table of kinds: type key, tree label and the generator that draws it.
#pragma once

#include "draw_fractal.h"

#include <span>
#include <string_view>

// The editor's previews: the model drawn at depth 0 and at depth 1 on two lines of one row,
// with sub-lines laid along their own direction.
struct PreviewRequest {
    const CustomModel* model = nullptr; // nullptr: the kind's default model
    float height = 0.0f;                // the canvas; offsets are 0
    float width = 0.0f;
    double startX[2] = {0, 0}; // the line of depth 0 and the line of depth 1
    double endX[2] = {0, 0};
    double y = 0.0;
};

struct FractalKind {
    std::string_view typeKey;
    std::string_view treeLabel;
    // The line on which the figure fills a 620x400 window; the renderer draws on it by default.
    Line canvasLine;
    // Creates the kind's generator, loads its model, sets the window canvas, draws the labels and
    // the figure, and deletes the generator.
    FractalDrawn (*drawInWindow)(CDC& dc, const FractalInputs& inputs);
    // The kind's default model.
    void (*loadDefaultModel)(CustomModel& model);
    // Draws the two previews onto the device context.
    void (*drawPreview)(CDC& dc, const PreviewRequest& request);
};

std::span<const FractalKind> FractalKinds();

// The kind with this type key (compared byte for byte), or nullptr.
const FractalKind* FindKindByKey(std::string_view typeKey);
// The kind with this tree label, or nullptr.
const FractalKind* FindKindByLabel(std::string_view treeLabel);
