// The curve kinds: a polyline model laid onto a line and then onto each kept sub-segment of
// itself. Only the deepest level is drawn.
#pragma once

#include "fractals/fractal_generator.h"

class SierpinskiCurveFractal : public FractalGenerator {
public:
    void LoadDefaultModel();
    // The pieces of a model, each laid as DrawLevel lays it.
    Construction LevelOf(const CustomModel& model) const;
    void DrawLevel(double x1, double y1, double x2, double y2, int parity, double angleCorrection,
                   int level, int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // One level of the editor's previews: the step entered at level 0 on the line (x1, y)-(x2, y).
    void PreviewLevel(double x1, double y, double x2, int depth) {
        DrawLevel(x1, y, x2, y, 0, kSubLineCorrection, 0, depth);
    }

private:
    // Sub-curves whose parent's sub-figures are below this many pixels are drawn, with all their
    // own sub-curves, by DrawSmallCurve.
    static constexpr double kSmallCurve = 8.0;
    // What DrawLevel does with a sub-curve on the line (x1, y1)-(x2, y2), the model laid onto
    // it at once in doubles rather than by a step's mapping.
    void DrawSmallCurve(double x1, double y1, double x2, double y2, int parity, int level,
                        int depth);
    // DrawSmallCurve where the device gathers, the model is laid by LayFour and the budget has
    // room for every step the sub-curve can take: the same pixels, in a loop that asks the
    // budget once. Answers false, drawing nothing, where it cannot be used.
    bool DrawSmallCurveAtOnce(double x1, double y1, double x2, double y2, int parity, int level,
                              int depth);
    // What such a drawing reads and counts as it goes.
    struct SmallCurveRun {
        DeviceShift to;
        int depth = 0;
        // The square of BoundSubtree's tinyLength.
        double tinySquare = 0.0;
        long long steps = 0;
        int deepest = -1;
    };
    // Counts a step of such a drawing on the line from start to end, and answers whether it can
    // be seen and laid, as TakeStep and CanLayOnto would.
    [[gnu::always_inline]] bool TakeSmallCurveStep(vec::Doubles start, vec::Doubles end,
                                                   SmallCurveRun& run);
    // One sub-curve of such a drawing, with all that grows on it.
    template <bool kPrecise>
    void LaySmallCurve(vec::Doubles start, vec::Doubles end, int parity, int level,
                       SmallCurveRun& run);
    // One at the drawing level, or surely under a pixel, where nothing grows on it.
    template <bool kPrecise>
    void LaySmallCurveAtDepth(vec::Doubles start, vec::Doubles end, int parity, SmallCurveRun& run);
};

class KochCurveFractal : public FractalGenerator {
public:
    void LoadDefaultModel();
    // The pieces of a model, each laid as DrawLevel lays it.
    Construction LevelOf(const CustomModel& model) const;
    void DrawLevel(double x1, double y1, double x2, double y2, double angleCorrection, int level,
                   int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // One level of the editor's previews: the step entered at level 0 on the line (x1, y)-(x2, y).
    void PreviewLevel(double x1, double y, double x2, int depth) {
        DrawLevel(x1, y, x2, y, kSubLineCorrection, 0, depth);
    }
};

class KochSnowflakeFractal : public FractalGenerator {
public:
    void LoadDefaultModel();
    // The pieces of a model, each laid as DrawLevel lays it.
    Construction LevelOf(const CustomModel& model) const;
    void DrawLevel(double x1, double y1, double x2, double y2, double angleCorrection, int level,
                   int depth, int startTriangle);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // One level of the editor's previews: the step entered at level 0 on the line (x1, y)-(x2, y).
    void PreviewLevel(double x1, double y, double x2, int depth) {
        DrawLevel(x1, y, x2, y, kSubLineCorrection, 0, depth, 1);
    }
};
