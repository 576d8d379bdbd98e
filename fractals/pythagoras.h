// The Pythagoras tree: a square with a roof, and a smaller copy standing on each leg of the roof.
#pragma once

#include "fractal_generator.h"

#include <array>

class PythagorasTreeFractal : public FractalGenerator {
public:
    void LoadDefaultModel();
    // The pieces of a model, each laid as DrawLevel lays it.
    static ModelPieces PiecesOf(const CustomModel& model);
    void DrawLevel(double x1, double y1, double x2, double y2, double angleCorrection, int level,
                   int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // The longer kept leg of the roof over the base's length.
    double SubLineRatio() const;

private:
    // The most model points a branch smaller than a pixel is drawn with from its parent.
    static constexpr int kMostBranchPoints = 16;
    // Branches whose parent's sub-figures are below this many pixels are laid out by their
    // parent first, and drawn from there when they turn out smaller than a pixel.
    static constexpr double kSmallBranch = 2.0;
    // A branch on the line from start to end at `level`: when it is smaller than a pixel, a
    // step of its own for the budget, drawn as its polyline's pixels, and true; otherwise false,
    // having done nothing.
    bool PlotTinyBranch(const CanvasPoint& start, const CanvasPoint& end, int level);

    // The length of the model's base, found when a drawing begins.
    double baseLength = 0.0;
    // For each model point, an earlier one with the very same bits, or -1; found when a
    // drawing begins.
    std::array<int, kMostBranchPoints> repeatOf = [] {
        std::array<int, kMostBranchPoints> none{};
        none.fill(-1);
        return none;
    }();
    // The device points of the branch PlotTinyBranch lays out.
    std::array<CPoint, kMostBranchPoints> branchPixels{};
};
