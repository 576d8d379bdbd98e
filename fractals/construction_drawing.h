// The generic drawing of any construction: the level's pieces mapped down to the depth, every
// level's figure drawn as the construction says, and a figure smaller than a pixel drawn as the
// pixels its points fall on and divided no further; within the budget, skipping what cannot
// reach the device. It needs nothing of a kind but its construction: a kind with no drawing of
// its own is drawn by it, and each kind's own drawing is held to it by the tests.
#pragma once

#include "fractals/construction.h"
#include "fractals/fractal_generator.h"

class ConstructionDrawing : public FractalGenerator {
public:
    // What is drawn, and the model it was laid from (whose points bound how far a level reaches).
    Construction construction;

    // Draws the construction on the line (x1, y1)-(x2, y2) from `level` down to `depth`.
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);

    // Where a model point goes: p x (a b; c d) + (tx, ty), in canvas units.
    struct Frame {
        double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        CanvasPoint Of(const ModelPoint& p) const {
            return {p.x * a + p.y * c + tx, p.x * b + p.y * d + ty, 1.0};
        }
        // The map of a piece, then this frame.
        Frame After(const Matrix3& m) const;
    };
    // The frame that lays the construction's base onto the line, as the kind lays its first step.
    static Frame FrameOnto(const Construction& construction, double x1, double y1, double x2,
                           double y2);

private:
    // The frame that lays the base from (x1, y1) to (x2, y2), unturned.
    static Frame Onto(const ModelSegment& base, double x1, double y1, double x2, double y2);
    // The frame of a piece of a step laid in `frame`.
    Frame Next(const Frame& frame, const LevelPiece& piece) const;
    void DrawStep(Frame frame, int level, int depth);
    // Whether the shapes under the frame are smaller than a pixel together (only when bounded).
    bool ShapesTiny(const std::vector<LevelShape>& shapes, const Frame& frame) const;
    // Draws the shapes under the frame at the level: as what their edges draw where tiny.
    void DrawShapes(const std::vector<LevelShape>& shapes, const Frame& frame, int level,
                    bool tiny);
    // The shapes' points under the frame, as the drawing stores them.
    void Lay(const LevelShape& shape, const Frame& frame);
    void DrawBar(int level);
    CanvasList laid;
    // Found when a drawing begins: the most any model point of the figure lies from the base's
    // start, in base lengths; the base's length; the replaced pieces; the mirror across the base.
    double farthest = 0.0;
    double baseLength = 0.0;
    int replacedPieces = 0;
    Matrix3 mirrorAcrossBase;
};
