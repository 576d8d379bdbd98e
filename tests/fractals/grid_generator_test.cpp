#include "fractals/grid_generator.h"

#include "exact_canvas.h"
#include "recording_dc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A grid generator of the grid and cells, drawing exactly in doubles onto a device whose y runs
// up from 1000.
void Load(GridGeneratorFractal& generator, int columns, int rows, const std::vector<int>& cells) {
    generator.LoadDefaultModel();
    generator.flags.RemoveAll();
    generator.flags.Add(columns);
    generator.flags.Add(rows);
    for (const int cell : cells) {
        generator.flags.Add(cell);
    }
    DrawExactlyOnCanvas(generator);
}

} // namespace

// k kept cells fill k^d cells at depth d, whatever the grid's shape: depth 0 is the square, as
// the box fractal's is.
TEST(GridGenerator, FillsKeptCellsToThePowerOfTheDepth) {
    struct Case {
        const char* name;
        int columns, rows;
        std::vector<int> cells;
        std::vector<long long> polygons; // at depths 0, 1, 2, ...
    };
    const Case cases[] = {
        {"carpet", 3, 3, {1, 1, 1, 1, 0, 1, 1, 1, 1}, {1, 8, 64, 512}},
        {"vicsek", 3, 3, {0, 1, 0, 1, 1, 1, 0, 1, 0}, {1, 5, 25, 125}},
        {"self-affine", 3, 2, {1, 0, 1, 0, 1, 0}, {1, 3, 9, 27, 81}},
        {"nine by two", 9, 2, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0}, {1, 3, 9}},
        {"none kept", 2, 2, {0, 0, 0, 0}, {1, 0, 0}},
        {"cells missing", 2, 2, {1}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        for (std::size_t depth = 0; depth < c.polygons.size(); ++depth) {
            GridGeneratorFractal generator;
            Load(generator, c.columns, c.rows, c.cells);
            RecordingDC dc;
            generator.Draw(&dc, 100, 100, 400, 100, 0, static_cast<int>(depth));
            EXPECT_EQ(dc.Counts().polygons, c.polygons[depth]) << c.name << " at depth " << depth;
        }
    }
}

// Each kept cell is the model's square laid on the line, 1/columns along it and 1/rows across,
// row by row from the line: on the line from (100, 100) to (400, 100), 3 x 2 cells of 100 x 150.
TEST(GridGenerator, LaysCellsAlongAndAcrossTheLine) {
    GridGeneratorFractal generator;
    Load(generator, 3, 2, {0, 1, 0, 1, 0, 1});
    RecordingDC dc;
    generator.Draw(&dc, 100, 100, 400, 100, 0, 1);
    const std::vector<DrawCall> polygons = dc.Only(DrawCall::Polygon);
    ASSERT_EQ(polygons.size(), 3u);
    // Device y is 1000 - y: the first row stands on the line, the second above it.
    const std::vector<std::vector<CPoint>> expected = {
        {{200, 900}, {300, 900}, {300, 750}, {200, 750}},
        {{100, 750}, {200, 750}, {200, 600}, {100, 600}},
        {{300, 750}, {400, 750}, {400, 600}, {300, 600}},
    };
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(polygons[k].points.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_LE(std::abs(polygons[k].points[i].x - expected[k][i].x), 1) << k << " " << i;
            EXPECT_LE(std::abs(polygons[k].points[i].y - expected[k][i].y), 1) << k << " " << i;
        }
    }
}

namespace {

struct BoxCase {
    std::vector<int> flags; // columns, rows, then the cells row by row from the base
    double dimension;       // < 0: none
};

class GridBoxDimensions : public ::testing::TestWithParam<BoxCase> {};

} // namespace

// The Bedford-McMullen formula on grids whose figure is known: a full grid is the square, a
// single row or column a segment, McMullen's 3 x 2 carpet 1 + log(3/2)/log 3.
TEST_P(GridBoxDimensions, MatchTheKnownFigures) {
    FlagList flags;
    for (const int flag : GetParam().flags) {
        flags.Add(flag);
    }
    const std::optional<double> dimension = GridBoxDimension(flags);
    if (GetParam().dimension < 0) {
        EXPECT_FALSE(dimension.has_value());
        return;
    }
    ASSERT_TRUE(dimension.has_value());
    EXPECT_NEAR(*dimension, GetParam().dimension, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, GridBoxDimensions,
    ::testing::Values(BoxCase{{4, 2, 1, 1, 1, 1, 1, 1, 1, 1}, 2.0},
                      BoxCase{{4, 2, 1, 1, 1, 1, 0, 0, 0, 0}, 1.0},
                      BoxCase{{2, 4, 1, 0, 1, 0, 1, 0, 1, 0}, 1.0},
                      BoxCase{{3, 2, 1, 0, 1, 0, 1, 0}, 1.0 + std::log(1.5) / std::log(3.0)},
                      BoxCase{{2, 3, 1, 1, 0, 0, 1, 0}, 1.0 + std::log(1.5) / std::log(3.0)},
                      BoxCase{{3, 2, 0, 0, 0, 0, 0, 0}, -1.0}));
