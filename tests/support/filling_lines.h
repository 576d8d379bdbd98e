// Each kind with its default model on a 1280 x 800 window, laid so that it fills the canvas: the
// lines the benchmarks time and the tests of whole pictures draw.
#pragma once

#include "fractals/draw_fractal.h"

#include <array>

struct FillingLine {
    const char* typeKey;
    Line line;
    // A depth past the one where figures reach a pixel, shallow enough to draw exactly in a test.
    int testDepth;
    // The exact drawing is benchmarked up to this depth.
    int deepestExact;
};

constexpr int kBenchWidth = 1280;
constexpr int kBenchHeight = 800;

constexpr auto kFillingLines = std::to_array<FillingLine>({
    {"Fract2", {0, 0, 1200, 0}, 12, 12},
    {"Fract5", {240, 0, 1020, 0}, 7, 7},
    {"Fract7", {40, 0, 1240, 0}, 11, 12},
    {"Fract8", {40, 0, 1240, 0}, 9, 9},
    {"Fract9", {340, 150, 940, 150}, 9, 9},
    {"Fract10", {40, 0, 1240, 0}, 12, 14},
    {"Fract11", {40, 0, 1240, 0}, 12, 14},
    {"Fract12", {560, 0, 720, 0}, 16, 18},
    {"Fract13", {120, 0, 1160, 0}, 6, 6},
    {"Fract14", {240, 0, 1020, 0}, 6, 6},
});

// The inputs of a drawing of the kind on its filling line in a 1280 x 800 window.
inline FractalInputs FillingInputs(const FillingLine& kind, int depth, bool exact) {
    FractalInputs inputs;
    inputs.scene.typeKey = kind.typeKey;
    inputs.scene.line = kind.line;
    inputs.scene.depth = depth;
    inputs.windowWidth = kBenchWidth;
    inputs.windowHeight = kBenchHeight;
    inputs.exact = exact;
    return inputs;
}
