// The keys of a fractal window, all in one place: + - * / change the depth and the end point's
// x; the arrows, Ctrl with plus or minus and Home move the view.
#pragma once

#include "fractals/fractal_scene.h"

#include <QPointF>
#include <QSize>
#include <Qt>
#include <optional>

// The scene after a key typed in the window: + and - deepen and shallow it, * and / double and
// halve the line's end x (within bounds, so the scene may come back the same); nothing for
// another key.
std::optional<FractalScene> SceneAfterKey(const FractalScene& scene, char key);

// What a key does to a fractal window's view. The main window's View menu carries the zoom and
// Home commands with the same keys, and takes those keys first.
enum class ViewCommand { PanLeft, PanRight, PanUp, PanDown, ZoomIn, ZoomOut, ResetView };

// The view's command for a key with its modifiers (the keypad's is ignored), if it has one: the
// arrows pan a tenth of the window, Ctrl with plus (or =) or minus zooms about the middle, Home
// shows the window's own picture.
std::optional<ViewCommand> ViewCommandOf(int key, Qt::KeyboardModifiers modifiers);

// How much one notch of the mouse wheel, and Ctrl+plus or Ctrl+minus, zoom.
constexpr double kZoomStep = 1.25;
// The scene after a view command in a window of the outer size: the arrows pan a tenth of it,
// the zooms zoom about its middle. Nothing where the view would not change or may not be shown.
std::optional<FractalScene> SceneAfterCommand(const FractalScene& scene, ViewCommand command,
                                              QSize window);
// The scene after the wheel turned by `eighths` of a degree (120 a notch; touchpads send less,
// zoomed in proportion) over the window pixel at, which keeps showing the same point.
std::optional<FractalScene> SceneAfterWheel(const FractalScene& scene, int eighths, QPointF at,
                                            QSize window);
