/*
 * Reads a grid's size and kept cells out of a flat list of flags and works out the figure's
 * box-counting dimension from them. Kept takes the column count from its caller, which must pass
 * the clamped one from Of, or the cell index shifts.
 */
#include "fractals/grid_model.h"

#include <algorithm>
#include <cmath>

bool GridModel::Kept(const FlagList& flags, int columns, int column, int row) {
    // With 3 columns, column 1 of row 2 is entry 2 + 6 + 1 = 9.
    const int k = 2 + row * columns + column;
    return column >= 0 && row >= 0 && column < columns && k < flags.GetSize() && flags[k] != 0;
}

GridModel GridModel::Of(const FlagList& flags) {
    const auto count = [&flags](int k) {
        return std::clamp(k < flags.GetSize() ? flags[k] : 0, kFewestGridCells, kMostGridCells);
    };
    return {count(0), count(1)};
}

std::optional<double> GridBoxDimension(const FlagList& flags) {
    const GridModel grid = GridModel::Of(flags);
    // Lines of cells across the weaker contraction: rows where there are more columns than rows
    // (each cell is thinner than it is tall), columns otherwise.
    const bool rowsAreLines = grid.columns >= grid.rows;
    const int lines = rowsAreLines ? grid.rows : grid.columns;
    const int along = rowsAreLines ? grid.columns : grid.rows;
    int kept = 0;
    int filledLines = 0;
    for (int line = 0; line < lines; ++line) {
        int inLine = 0;
        for (int k = 0; k < along; ++k) {
            const int column = rowsAreLines ? k : line;
            const int row = rowsAreLines ? line : k;
            inLine += GridModel::Kept(flags, grid.columns, column, row) ? 1 : 0;
        }
        kept += inLine;
        filledLines += inLine > 0 ? 1 : 0;
    }
    if (kept == 0) {
        return std::nullopt;
    }
    // Counts of at least 2 keep both divisors above zero. With 3 columns, 2 rows and 3 kept cells
    // touching both rows: log 2 / log 2 + log 1.5 / log 3, about 1.37.
    return std::log(static_cast<double>(filledLines)) / std::log(static_cast<double>(lines)) +
           std::log(static_cast<double>(kept) / filledLines) / std::log(static_cast<double>(along));
}
