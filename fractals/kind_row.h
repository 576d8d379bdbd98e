// How a row of the table of kinds is made from a kind class: the drawing in a window, the
// previews, the default model and the construction, each from the class, and where the class
// has no drawing of its own, the generic drawing of its construction. For the table itself and
// for a kind a test program adds beside it (AddedKinds).
#pragma once

#include "fractals/construction_drawing.h"
#include "fractals/fractal_kind.h"
#include "fractals/kind_contract.h"

#include <memory>
#include <utility>

namespace kind_row {

// Draws the inputs with a generator whose model is loaded: sets the window canvas, draws the
// labels and the figure.
template <typename Generator, typename Coord>
FractalDrawn DrawLoaded(Generator* generator, CDC& dc, const FractalInputs& in, bool customModel) {
    FractalDrawn drawn;
    drawn.kindKnown = true;
    drawn.customModelLoaded = customModel;
    const FractalScene& scene = in.scene;
    const int finer = std::max(1, in.finer);
    generator->height =
        static_cast<float>(finer * (static_cast<double>(in.windowHeight) - kCanvasInset));
    generator->width =
        static_cast<float>(finer * (static_cast<double>(in.windowWidth) - kCanvasInset));
    generator->limits = {
        .work = in.workBudget, .bounded = !in.exact, .fine = in.fine, .cancel = in.cancel};
    generator->colours = scene.colours;
    generator->colourDepth = scene.depth;
    generator->laying = in.laying;
    const Line& line = scene.line;
    // The window's own picture has its labels under the figure; a view keeps them readable on
    // top of it. They stand at the window's offsets whatever the view.
    const auto drawLabels = [&] {
        generator->xOffset = kWindowXOffset;
        generator->yOffset = kWindowYOffset;
        const Line& numbers = in.labelLine.value_or(line);
        generator->DrawLabels(&dc, numbers.startX, numbers.endX, EndLabelX(line.startX, line.endX),
                              scene.depth);
    };
    const bool labelsOnTop = LabelsOnTop(scene.view);
    if (in.drawLabels && !labelsOnTop) {
        drawLabels();
    }
    if (in.drawFigure) {
        // The whole pixels of a view's offset move the device, so that a pan by whole pixels
        // moves every pixel of the picture as far; the rest moves the line.
        const FractalView& view = scene.view;
        const DeviceShift shift = DeviceShiftOf(view);
        const FractalView rest{view.zoom, view.offsetX - shift.x, view.offsetY - shift.y};
        // A view whose line has whole ends draws as a window with that line; any other view in
        // double precision throughout.
        ViewedLine viewed = ViewLine(line, rest);
        viewed.startX *= finer;
        viewed.startY *= finer;
        viewed.endX *= finer;
        viewed.endY *= finer;
        generator->precise = !viewed.Whole();
        generator->canvasRule = view.IsIdentity();
        generator->xOffset = static_cast<float>(finer * (kWindowXOffset + shift.x));
        generator->yOffset = static_cast<float>(finer * (kWindowYOffset + shift.y));
        const auto at = [&](double v) {
            return generator->precise ? v : static_cast<double>(static_cast<Coord>(v));
        };
        generator->Draw(&dc, at(viewed.startX), at(viewed.startY), at(viewed.endX), at(viewed.endY),
                        0, scene.depth);
        // Pixels gathered to be set many at a time are set before anything else is drawn and
        // before the budget is read.
        generator->DrawGatheredPixels();
        drawn.cancelled = generator->Budget().Cancelled();
        drawn.budgetReached = !drawn.cancelled && generator->Budget().Reached();
        drawn.deepestLevel = generator->Budget().DeepestLevel();
        drawn.finer = generator->growthStopped;
    }
    if (in.drawLabels && labelsOnTop) {
        drawLabels();
    }
    return drawn;
}

// Draws the inputs as a window shows them by the generic drawing of the construction laid from
// the model (the scene's own, or its kind's default).
inline FractalDrawn DrawConstruction(CDC& dc, const FractalInputs& in, const CustomModel& model,
                                     Construction construction) {
    const auto generator = std::make_unique<ConstructionDrawing>();
    generator->points.Copy(model.points);
    generator->flags.Copy(model.flags);
    generator->construction = std::move(construction);
    return DrawLoaded<ConstructionDrawing, double>(generator.get(), dc, in,
                                                   in.scene.Model() != nullptr);
}

template <typename Generator, typename Coord>
FractalDrawn DrawInWindow(CDC& dc, const FractalInputs& in) {
    const auto generator = std::make_unique<Generator>();
    const CustomModel* model = in.scene.Model();
    if (model != nullptr) {
        generator->points.Copy(model->points);
        generator->flags.Copy(model->flags);
    } else {
        generator->LoadDefaultModel();
    }
    return DrawLoaded<Generator, Coord>(generator.get(), dc, in, model != nullptr);
}

template <typename Generator> void LoadDefault(CustomModel& model) {
    Generator generator;
    generator.LoadDefaultModel();
    model.points.Copy(generator.points);
    model.flags.Copy(generator.flags);
}

// The model of a preview request, or the kind's default one.
template <typename Generator> CustomModel RequestedModel(const PreviewRequest& request) {
    if (request.model != nullptr) {
        return *request.model;
    }
    CustomModel model;
    LoadDefault<Generator>(model);
    return model;
}

template <typename Generator, typename Coord>
void DrawPreview(CDC& dc, const PreviewRequest& request) {
    const auto generator = std::make_unique<Generator>();
    if (request.model != nullptr) {
        generator->points.Copy(request.model->points);
        generator->flags.Copy(request.model->flags);
    } else {
        generator->LoadDefaultModel();
    }
    generator->dc = &dc;
    generator->height = request.height;
    generator->width = request.width;
    generator->xOffset = 0.0f;
    generator->yOffset = 0.0f;
    for (const int depth : {0, 1}) {
        if (request.draws[depth]) {
            generator->PreviewLevel(static_cast<Coord>(request.startX[depth]),
                                    static_cast<Coord>(request.y[depth]),
                                    static_cast<Coord>(request.endX[depth]), depth);
        }
    }
}

// A kind with no drawing of its own: drawn in the window by the generic drawing of its
// construction.
template <typename Generator>
FractalDrawn DrawConstructionInWindow(CDC& dc, const FractalInputs& in) {
    const CustomModel* custom = in.scene.Model();
    CustomModel model;
    if (custom != nullptr) {
        model = *custom;
    } else {
        LoadDefault<Generator>(model);
    }
    return DrawConstruction(dc, in, model, Generator().LevelOf(model));
}

// Its previews: levels 0 and 1 of the construction on the preview lines, drawn exactly.
template <typename Generator> void DrawConstructionPreview(CDC& dc, const PreviewRequest& request) {
    const CustomModel model = RequestedModel<Generator>(request);
    ConstructionDrawing generator;
    generator.points.Copy(model.points);
    generator.flags.Copy(model.flags);
    generator.construction = Generator().LevelOf(model);
    generator.height = request.height;
    generator.width = request.width;
    generator.xOffset = 0.0f;
    generator.yOffset = 0.0f;
    for (const int depth : {0, 1}) {
        if (request.draws[depth]) {
            generator.Draw(&dc, request.startX[depth], request.y[depth], request.endX[depth],
                           request.y[depth], 0, depth);
        }
    }
}

// A row of the table: only a class that keeps the kind's contract can stand in it. A kind with a
// drawing of its own draws with it; any other by the generic drawing of its construction.
template <FractalKindClass Generator, typename Coord> constexpr FractalKind Kind(FractalKind row) {
    if constexpr (AcceleratedKind<Generator>) {
        row.drawInWindow = &DrawInWindow<Generator, Coord>;
        row.drawPreview = &DrawPreview<Generator, Coord>;
    } else {
        row.drawInWindow = &DrawConstructionInWindow<Generator>;
        row.drawPreview = &DrawConstructionPreview<Generator>;
    }
    row.loadDefaultModel = &LoadDefault<Generator>;
    row.levelOf = [](const CustomModel& model) { return Generator().LevelOf(model); };
    if constexpr (requires(const PointList& points) {
                      Generator::CoversLineByArea(points, 0.0, 0.0, 1.0, 0.0);
                  }) {
        row.coversByArea = [](const PointList& points, const Line& line) {
            return Generator::CoversLineByArea(points, line.startX, line.startY, line.endX,
                                               line.endY);
        };
    }
    return row;
}

} // namespace kind_row

using kind_row::Kind;
