// The keys of a fractal window: + - * / change the depth and the end point's x.
#pragma once

struct FractalKeyState {
    int depth;
    int endX;   // the frame's end x
    int startX; // the view's copy of the start x
};

// Applies the key to the state; returns whether the window redraws.
bool ApplyFractalKey(char key, FractalKeyState& state);
