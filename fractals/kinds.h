// The table of kinds: everything particular to a kind that more than one layer needs, in one row
// per kind. The rows stand in the order the selector pane lists them. A new kind is a kind class
// (see kind_contract.h) and one row here (and one in the editor's layout table).
#pragma once

#include "fractals/fractal_kind.h"

#include <span>
#include <string_view>

// Every kind: the program's own, then those the program adds (AddedKinds).
std::span<const FractalKind> FractalKinds();
// The kinds a program adds after its own: none in Torvelin itself. A test program defines its
// own (a row made by kind_row::Kind from a kind class of its own), to show that a kind enters
// through its class and its row alone.
std::span<const FractalKind> AddedKinds();

// The kind with this type key (compared byte for byte), or nullptr.
const FractalKind* FindKindByKey(std::string_view typeKey);
// The kind with this tree label, or nullptr.
const FractalKind* FindKindByLabel(std::string_view treeLabel);

// Whether the inputs' figure is drawn as boxes by area onto a device that covers by area, for
// smooth edges worked out at the picture's own size.
bool CoversByArea(const FractalInputs& inputs);

// The depth a window of this kind draws at a zoom when its depth follows the zoom (its model,
// or the kind's default one when model is nullptr).
int DepthFollowingZoom(std::string_view typeKey, const CustomModel* model, int depth, double zoom);
// The model a scene draws: its own, or its kind's default one (none for an unknown kind).
CustomModel ModelOf(const FractalScene& scene);
// Draws the inputs as their kind's construction says, by the generic drawing of its maps rather
// than the kind's own: the same picture to a pixel's rounding. Nothing for an unknown kind.
FractalDrawn DrawByConstruction(CDC& dc, const FractalInputs& inputs);

// The depth a scene draws at: its own, or where it follows the zoom, the depth for its zoom.
int DrawnDepth(const FractalScene& scene);
// The inputs as a drawing works from them: the scene's depth replaced by the depth it draws at,
// which no longer follows the zoom. Every drawing call takes its inputs so, so that a scene keeps
// its own depth wherever it is held.
FractalInputs AtDrawnDepth(FractalInputs inputs);
