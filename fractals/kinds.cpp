/*
 * Holds one row for each kind of fractal and answers what depends on the kind: its row by key or
 * label, the depth for a zoom, the model a scene draws, and a drawing made from the construction
 * alone. The lookups go through FractalKinds, which joins the built-in rows and the added ones
 * once. Functions that need a row find it by type key and call the function pointers that Kind put
 * there. An unknown key gives a neutral answer, such as the depth unchanged, rather than an error.
 */
#include "fractals/kinds.h"

#include "fractals/kind_row.h"

#include "fractals/cantor.h"
#include "fractals/curves.h"
#include "fractals/cutout.h"
#include "fractals/grid_generator.h"
#include "fractals/line_generator.h"
#include "fractals/pythagoras.h"

#include <array>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

constexpr Line kPaneLine{0, 0, 500, 0};

// An entry gives the data of its row; Kind adds the function pointers from the class, and a class
// that fails FractalKindClass does not compile. The second template argument is the type
// coordinates are rounded to before a class's own Draw, unless the view calls for double
// precision; a class drawn from its construction ignores it.
constexpr std::array kKinds = {
    Kind<SierpinskiTriangleFractal, float>({.typeKey = "Fract2",
                                            .treeLabel = "Sierpinski(Odjsecanje)",
                                            .canvasLine = {85, 0, 515, 0},
                                            .editorLine = kPaneLine,
                                            .pinnedPoint = 1}),
    Kind<BoxFractal, float>({.typeKey = "Fract5",
                             .treeLabel = "Box fraktali",
                             .canvasLine = {100, 0, 460, 0},
                             .editorLine = kPaneLine,
                             .pinnedPoint = 1}),
    Kind<SierpinskiCurveFractal, double>({.typeKey = "Fract7",
                                          .treeLabel = "Sierpinski(Krivulje)",
                                          .canvasLine = {95, 0, 525, 0},
                                          .editorLine = kPaneLine,
                                          .pinnedPoint = 3}),
    Kind<KochCurveFractal, double>({.typeKey = "Fract8",
                                    .treeLabel = "Kochina krivulja",
                                    .canvasLine = {50, 50, 550, 50},
                                    .editorLine = kPaneLine,
                                    .pinnedPoint = 4}),
    Kind<KochSnowflakeFractal, double>({.typeKey = "Fract9",
                                        .treeLabel = "Kochina pahuljica",
                                        .canvasLine = {150, 30, 450, 30},
                                        .editorLine = {100, 100, 300, 100},
                                        .pinnedPoint = 4}),
    Kind<CantorDustFractal, float>({.typeKey = "Fract10",
                                    .treeLabel = "Cantorova prasina",
                                    .canvasLine = {50, 100, 550, 100},
                                    .editorLine = kPaneLine,
                                    .pinnedPoint = -1}),
    Kind<CantorBarsFractal, float>({.typeKey = "Fract11",
                                    .treeLabel = "Cantorove gredice",
                                    .canvasLine = {50, 0, 550, 0},
                                    .editorLine = kPaneLine,
                                    .pinnedPoint = 1}),
    Kind<PythagorasTreeFractal, double>({.typeKey = "Fract12",
                                         .treeLabel = "Pitagorino stablo",
                                         .canvasLine = {250, 0, 330, 0},
                                         .editorLine = {150, 0, 200, 0},
                                         .pinnedPoint = 1,
                                         .previewLine = {30.0f, 70.0f, false}}),
    Kind<LineGeneratorFractal, double>({.typeKey = "Fract13",
                                        .treeLabel = "Linijski generator",
                                        .canvasLine = {60, 40, 560, 40},
                                        .editorLine = kPaneLine,
                                        .pinnedPoint = -1,
                                        .model = &kSegmentModel}),
    Kind<GridGeneratorFractal, double>({.typeKey = "Fract14",
                                        .treeLabel = "Mrezni generator",
                                        .canvasLine = {130, 0, 490, 0},
                                        .editorLine = {150, 0, 350, 0},
                                        .pinnedPoint = -1,
                                        .model = &kGridModel}),
};

} // namespace

// A weak definition gives way at link time to an ordinary one elsewhere in the program, which is
// how rows are added without a change here. FractalKinds copies the rows on its first call, so
// they must be ready by then.
[[gnu::weak]] std::span<const FractalKind> AddedKinds() {
    return {};
}

std::span<const FractalKind> FractalKinds() {
    // Built on the first call and const from then on, so the span and the row pointers handed out
    // by the two Find functions stay valid while the program runs.
    static const std::vector<FractalKind> all = [] {
        std::vector<FractalKind> kinds(kKinds.begin(), kKinds.end());
        const std::span<const FractalKind> added = AddedKinds();
        kinds.insert(kinds.end(), added.begin(), added.end());
        return kinds;
    }();
    return all;
}

const FractalKind* FindKindByKey(std::string_view typeKey) {
    // The first match wins and the built-in rows stand first, so an added row that repeats a
    // built-in key is not found by it.
    for (const FractalKind& kind : FractalKinds()) {
        if (kind.typeKey == typeKey) {
            return &kind;
        }
    }
    return nullptr;
}

const FractalKind* FindKindByLabel(std::string_view treeLabel) {
    for (const FractalKind& kind : FractalKinds()) {
        if (kind.treeLabel == treeLabel) {
            return &kind;
        }
    }
    return nullptr;
}

bool CoversByArea(const FractalInputs& inputs) {
    const FractalKind* kind = FindKindByKey(inputs.scene.typeKey);
    // Kind sets this pointer only for a class that has CoversLineByArea; without it the answer is
    // false before any model is loaded.
    if (kind == nullptr || kind->coversByArea == nullptr) {
        return false;
    }
    // A view only scales and moves the line, so it runs along an axis where the scene's does.
    if (const CustomModel* model = inputs.scene.Model()) {
        return kind->coversByArea(model->points, inputs.scene.line);
    }
    CustomModel defaultModel;
    kind->loadDefaultModel(defaultModel);
    return kind->coversByArea(defaultModel.points, inputs.scene.line);
}

int DepthFollowingZoom(std::string_view typeKey, const CustomModel* model, int depth, double zoom) {
    const FractalKind* kind = FindKindByKey(typeKey);
    // At a zoom of exactly 1 the depth comes back as given, and no construction is laid to find a
    // ratio.
    if (kind == nullptr || zoom == 1.0) {
        return depth;
    }
    // Declared outside the branch because model may point at it until the return.
    CustomModel defaultModel;
    if (model == nullptr) {
        kind->loadDefaultModel(defaultModel);
        model = &defaultModel;
    }
    // The ratio is worked out from the model's construction rather than kept in the row, since an
    // edited model can change it.
    return DepthForZoom(depth, zoom, LargestPieceRatio(kind->levelOf(*model)));
}

CustomModel ModelOf(const FractalScene& scene) {
    if (scene.Model() != nullptr) {
        return *scene.Model();
    }
    CustomModel model;
    if (const FractalKind* kind = FindKindByKey(scene.typeKey)) {
        kind->loadDefaultModel(model);
    }
    return model;
}

FractalDrawn DrawByConstruction(CDC& dc, const FractalInputs& sceneInputs) {
    // The depth is settled before the drawing because DrawConstruction passes on scene.depth as it
    // stands and does not look at the zoom. Kinds with a drawing of their own come this way too,
    // as the row's drawInWindow is not used.
    const FractalInputs inputs = AtDrawnDepth(sceneInputs);
    const FractalKind* kind = FindKindByKey(inputs.scene.typeKey);
    if (kind == nullptr) {
        return {};
    }
    const CustomModel model = ModelOf(inputs.scene);
    return kind_row::DrawConstruction(dc, inputs, model, kind->levelOf(model));
}

FractalInputs AtDrawnDepth(FractalInputs inputs) {
    if (inputs.scene.depthFollowsZoom) {
        // The depth must be worked out while the flag is still set, as DrawnDepth returns the
        // plain depth once it is cleared. Clearing it afterwards makes a second call change
        // nothing, so the zoom is not counted twice.
        inputs.scene.depth = DrawnDepth(inputs.scene);
        inputs.scene.depthFollowsZoom = false;
    }
    return inputs;
}

int DrawnDepth(const FractalScene& scene) {
    return scene.depthFollowsZoom
               ? DepthFollowingZoom(scene.typeKey, scene.Model(), scene.depth, scene.view.zoom)
               : scene.depth;
}
