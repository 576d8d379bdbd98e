// The Pythagoras tree: a square with a roof, and a smaller copy standing on each leg of the roof.
#pragma once

#include "fractals/fractal_generator.h"

#include <array>
#include <vector>

class PythagorasTreeFractal : public FractalGenerator {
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
    // The longer kept leg of the roof over the base's length.
    double SubLineRatio() const;

private:
    // Branches whose parent's sub-figures are below this many pixels are drawn, with all that
    // grows on them, by DrawSmallBranch.
    static constexpr double kSmallBranch = 8.0;
    // What DrawLevel does with a branch on the line (x1, y1)-(x2, y2), the model laid onto it
    // at once in doubles rather than by a step's mapping.
    void DrawSmallBranch(double x1, double y1, double x2, double y2, int level, int depth);

    // In a fine drawing, whether the branch on the line (x1, y1)-(x2, y2), smaller than a pixel,
    // has settled: all that grows on it stays within one pixel, lies within kSettledReach
    // pixels of the branch's start, or falls on pixels it or earlier tiny branches have drawn.
    // Records the pixels its figure drew, the starts of its count edges between the device
    // points, as drawn.
    bool CrownSettled(double x1, double y1, double x2, double y2, const CPoint* device, int count);
    // A crown within this many pixels of its branch's start grows no further.
    static constexpr double kSettledReach = 0.5;
    // The pixels tiny branches have drawn within drawnBox, row by row: the device's clip box in
    // a fine drawing, empty where the drawing is not fine or the box is too large to keep. The
    // map is empty until the first tiny branch grows on.
    std::vector<unsigned char> drawnPixels;
    CRect drawnBox;
    // Whether the map holds the device pixel (x, y) as drawn.
    bool Drawn(long long x, long long y) const;
};
