// The cut-out kinds: the Sierpinski triangle (drawn by FractalGenerator itself) and the box
// fractals. Each step splits the mapped figure into smaller copies and paints only the copies at
// the requested depth.
#pragma once

#include "fractal_generator.h"

class BoxFractal : public FractalGenerator {
public:
    void LoadDefaultModel();
    // The pieces of a model, each laid as DrawLevel lays it.
    static ModelPieces PiecesOf(const CustomModel& model);
    void DrawLevel(double x1, double y1, double x2, double y2, int level, int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // Every cell stands on a third of its parent's base.
    double SubLineRatio() const { return 1.0 / 3.0; }

private:
    // Divides the mapped square into its kept cells, one level deeper.
    void Divide(int level, int depth);
    // The kept cells of a step whose cells are smaller than a pixel, as the pixels of their
    // corners; at(along, away) is the grid point that many cells along the base and away from it.
    template <typename GridPoint> void PlotKeptCells(const GridPoint& at);
};
