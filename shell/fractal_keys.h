// The keys of a fractal window, all in one place: + - * / change the depth and the end point's
// x; the arrows, Ctrl with plus or minus and Home move the view.
#pragma once

#include <Qt>
#include <optional>

struct FractalKeyState {
    int depth;
    int endX;   // the frame's end x
    int startX; // the view's copy of the start x
};

// Applies the key to the state; returns whether the window redraws.
bool ApplyFractalKey(char key, FractalKeyState& state);

// What a key does to a fractal window's view. The main window's View menu carries the zoom and
// Home commands with the same keys, and takes those keys first.
enum class ViewCommand { PanLeft, PanRight, PanUp, PanDown, ZoomIn, ZoomOut, ResetView };

// The view's command for a key with its modifiers (the keypad's is ignored), if it has one: the
// arrows pan a tenth of the window, Ctrl with plus (or =) or minus zooms about the middle, Home
// shows the window's own picture.
std::optional<ViewCommand> ViewCommandOf(int key, Qt::KeyboardModifiers modifiers);
