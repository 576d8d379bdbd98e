// View > Fit: the view in which a window's whole figure shows, found from the figure as drawn.
#pragma once

#include "fractals/drawing_inputs.h"

#include <optional>

// The share of the window left free on each side of a fitted figure.
constexpr double kFitMargin = 0.05;

// The view of a window of the inputs' size in which the whole figure of their scene (labels
// aside) shows in the window's middle, with kFitMargin of the window free beside it on the sides
// it comes closest to. Found from the figure
// drawn: first from far out, then again in the view found, so that the figure's edge is known to
// a pixel. Nothing where no figure is drawn (no kind, or nothing of it shows).
std::optional<FractalView> FitView(const FractalInputs& inputs);
