// A grid generator's model as its flags hold it: the columns, the rows and one keep/cut flag per
// cell, and the box-counting dimension of a self-affine grid.
#pragma once

#include "fractals/geometry.h"

#include <optional>

// The fewest and the most columns or rows of a grid.
constexpr int kFewestGridCells = 2;
constexpr int kMostGridCells = 9;

// A grid model as its flags hold it: the columns, the rows, then one keep/cut flag per cell, row
// by row from the base, each row from the line's start.
struct GridModel {
    int columns = 3;
    int rows = 3;
    // Whether the cell in column `column` of row `row` is kept; false outside the grid.
    static bool Kept(const FlagList& flags, int columns, int column, int row);
    // The grid the flags describe, the counts brought within 2 to 9.
    static GridModel Of(const FlagList& flags);
};

// The box-counting dimension of the grid's figure where its columns and rows differ (a
// Bedford-McMullen carpet, which has no similarity dimension): with N kept cells, the stronger
// contraction 1/a and the weaker 1/b, and k lines of cells along the weaker one that hold a kept
// cell, log k / log b + log(N / k) / log a. Nothing where no cell is kept.
std::optional<double> GridBoxDimension(const FlagList& flags);
