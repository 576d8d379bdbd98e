// The table of kinds: type key, tree label and the generator that draws it.
#pragma once

#include "draw_fractal.h"

#include <span>
#include <string_view>

struct FractalKind {
    std::string_view typeKey;
    std::string_view treeLabel;
    // Creates the kind's generator, loads its model, sets the window canvas, draws the labels and
    // the figure, and deletes the generator. Returns whether the custom model was loaded.
    bool (*drawInWindow)(CDC& dc, const FractalInputs& inputs);
};

std::span<const FractalKind> FractalKinds();

// The kind with this type key (compared byte for byte), or nullptr.
const FractalKind* FindKindByKey(std::string_view typeKey);
// The kind with this tree label, or nullptr.
const FractalKind* FindKindByLabel(std::string_view treeLabel);
