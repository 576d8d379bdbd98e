// A row of the table of kinds: everything particular to a kind that more than one layer needs.
#pragma once

#include "fractals/construction.h"
#include "fractals/drawing_inputs.h"
#include "fractals/model_type.h"
#include "fractals/preview_request.h"

#include <string_view>

// The stretch of the model's base, in model units, that the editor's previews are drawn on.
struct PreviewLine {
    float startX = 0.0f;
    float endX = 100.0f;
    // Whether moving the pinned point moves the end of the preview line with it.
    bool followsPinnedPoint = true;
};

struct FractalKind {
    std::string_view typeKey;
    std::string_view treeLabel;
    // The line on which the figure fills a 620x400 window; the renderer draws on it by default.
    Line canvasLine;
    // The initial line an editor offers for "Preview New".
    Line editorLine;
    // The model point the editor holds on y = 0 (it moves only along the base), or -1.
    int pinnedPoint = -1;
    PreviewLine previewLine;
    // How the kind makes its model: what its flags mean, how two models morph, and what the
    // document and the editor look up for its fields and its panel.
    const ModelType* model = &kPieceModel;
    // Creates the kind's generator, loads its model, sets the window canvas, draws the labels and
    // the figure, and deletes the generator.
    FractalDrawn (*drawInWindow)(CDC& dc, const FractalInputs& inputs);
    // The kind's default model.
    void (*loadDefaultModel)(CustomModel& model);
    // Draws the two previews onto the device context.
    void (*drawPreview)(CDC& dc, const PreviewRequest& request);
    // One level of a model's construction, as a list of maps: what its dimension, the depth
    // that follows a zoom and the measurement lab are worked out from.
    Construction (*levelOf)(const CustomModel& model);
    // Whether the figure of a model on a line is drawn as boxes by area onto a device that
    // covers by area (null for a kind that never is).
    bool (*coversByArea)(const PointList& points, const Line& line) = nullptr;
};
