// The grid generator: the square on the line cut into columns x rows cells, each kept or cut. A
// kept cell is replaced by the whole model laid onto it, 1/columns along the line and 1/rows
// across it, so that equal counts give a self-similar figure and unequal ones a self-affine
// carpet. The deepest level's kept cells are filled.
#pragma once

#include "fractals/fractal_generator.h"
#include "fractals/grid_model.h"

#include <array>
#include <optional>

class GridGeneratorFractal : public FractalGenerator {
public:
    // 3 x 3 with the middle cut.
    void LoadDefaultModel();
    // The kept cells where the grid is square (a similarity for each); none for a self-affine
    // grid, which has no similarity dimension.
    Construction LevelOf(const CustomModel& model) const;
    // One level on the rectangle with the corner (x, y), the side (ux, uy) along the line and the
    // side (vx, vy) across it.
    void DrawLevel(double x, double y, double ux, double uy, double vx, double vy, int level,
                   int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // One level of the editor's previews: the step entered at level 0 on the line (x1, y)-(x2, y).
    void PreviewLevel(double x1, double y, double x2, int depth);

private:
    // The corners of a grid of columns x rows cells that kept cells have, row by row from the
    // base: as flags, and as bits, a row of corners' columns to a number; and each column's and
    // row's share of the side, column / columns and row / rows.
    struct CornerGrid {
        int columns = 0;
        int rows = 0;
        std::array<bool, (kMostGridCells + 1) * (kMostGridCells + 1)> keptCorner{};
        std::array<unsigned, kMostGridCells + 1> keptCornerColumns{};
        std::array<std::array<double, kMostGridCells + 1>, 2> cornerShare{};
    };
    // Draws a rectangle under a pixel, and all that grows on it, as the kept corners of the
    // grid: the model's, or that of its cells' cells where those are under a pixel.
    void PlotKeptCorners(double x, double y, double ux, double uy, double vx, double vy,
                         const CornerGrid& corners);
    // Fills the kept cells of a rectangle square to the device at the drawing level, where each
    // is a few pixels at most, as the boxes of pixels they fill, gathered; false, drawing
    // nothing, where the drawing does not gather or a cell is larger.
    bool FillSmallCells(double x, double y, double ux, double vy);
    // The grid's square, the default's points.
    void UseSquare();
    // Whether the model is a grid's: the square (0, 0)-(100, 0)-(100, 100)-(0, 100), and 2 to 9
    // columns and rows. The reach of a drawing is worked out from the square.
    bool IsGridModel() const;
    // The kept corners' pixels of a rectangle at a slant to the device, each once.
    void PlotSlantedCorners(double x, double y, double ux, double uy, double vx, double vy,
                            const CornerGrid& corners, CPoint* pixels, int& count) const;
    // Which corners of the grid, and of the grid of its cells' cells, a kept cell has.
    void FindKeptCorners();
    GridModel grid;
    CornerGrid oneLevel;
    // The grid of the cells' cells, columns^2 x rows^2, where its corners fit the arrays (grids
    // of 2 and 3 each way); twoLevels says whether it does.
    CornerGrid twoLevel;
    bool twoLevels = false;
    // How many cells the model keeps.
    int keptCells = 0;
    // Calls visit(column, row) for each kept cell, row by row from the line, the drawing's
    // place that of the cell among the kept ones.
    template <typename Visit> void ForEachKeptCell(const Visit& visit) {
        int index = 0;
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                if (GridModel::Kept(flags, grid.columns, column, row)) {
                    const ChildPlace child(*this, index++, keptCells);
                    visit(column, row);
                }
            }
        }
    }
    std::array<CPoint, (kMostGridCells + 1) * (kMostGridCells + 1)> cornerPixels{};
    // Writes a pixel for each distinct device value that the kept columns (bits) take, at the
    // row's value; returns how many.
    static int PixelsOfRow(unsigned kept, int value, bool alongX, const int* distinctX,
                           const unsigned* columnsOf, int distinct, CPoint* out);
    CanvasList cell;
};
