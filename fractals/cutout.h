// The cut-out kinds: the Sierpinski triangle and the box fractals. Each step splits the mapped
// figure into smaller copies and paints only the copies at the requested depth.
#pragma once

#include "fractals/fractal_generator.h"

#include <array>
#include <cstdint>

class SierpinskiTriangleFractal : public FractalGenerator {
public:
    void LoadDefaultModel();
    Construction LevelOf(const CustomModel& model) const;
    void DrawLevel(double x1, double y1, double x2, double y2, int level, int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // One level of the editor's previews: the step entered at level 0 on the line (x1, y)-(x2, y).
    void PreviewLevel(double x1, double y, double x2, int depth) {
        DrawLevel(x1, y, x2, y, 0, depth);
    }
    // Every corner triangle stands on half a side.
    double SubLineRatio() const { return 0.5; }
};

class BoxFractal : public FractalGenerator {
public:
    // The order in which a grid's cells are drawn; the centre cell comes last.
    static constexpr std::array<int, 9> kVisitOrder = {0, 1, 2, 3, 6, 7, 8, 5, 4};

    void LoadDefaultModel();
    // The pieces of a model, each laid as DrawLevel lays it.
    Construction LevelOf(const CustomModel& model) const;
    void DrawLevel(double x1, double y1, double x2, double y2, int level, int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // One level of the editor's previews: the step entered at level 0 on the line (x1, y)-(x2, y).
    void PreviewLevel(double x1, double y, double x2, int depth) {
        DrawLevel(x1, y, x2, y, 0, depth);
    }
    // Every cell stands on a third of its parent's base.
    double SubLineRatio() const { return 1.0 / 3.0; }
    // Whether the model is the plain square, (0, 0), (s, 0), (s, s), (0, s) and maybe (0, 0)
    // again.
    static bool IsSquareModel(const PointList& points);
    // Whether the model on the line is drawn by area where the device covers by area: the plain
    // square on a line along an axis, whose cells are all boxes along the device's axes.
    static bool CoversLineByArea(const PointList& points, double x1, double y1, double x2,
                                 double y2) {
        return IsSquareModel(points) && ((x1 == x2) != (y1 == y2));
    }

    // The grid points (bit along * 4 + away) of a 3 x 3 grid of cells that start an edge of a
    // kept cell's outline, by the way the edge runs: one along the base or away from it, forward
    // or back. Cell k (bit k of keptCells) lies in column k % 3, row 2 - k / 3 away from the base.
    struct KeptEdges {
        std::uint16_t forwardAlong = 0, backAlong = 0, forwardAway = 0, backAway = 0;
    };
    static KeptEdges KeptEdgesOf(unsigned keptCells);
    // What the kept cells' outlines draw when the cells are smaller than a pixel: the start pixel
    // of every edge whose end lies in another pixel, each pixel once, from the device pixels of
    // the grid's 16 points (along * 4 + away; x in the low half, y in the high half). Writes them
    // to pixels (room for 16) and answers how many.
    static int KeptCellPixels(const std::uint64_t* pixelOf, const KeptEdges& edges, CPoint* pixels);
    // The same pixels, maybe in another order, from the points two to a register as
    // (x, y, x, y); -1, writing nothing, when they span more than the few pixels it handles.
    static int KeptPairPixels(const vec::Ints* pair, const KeptEdges& edges, CPoint* pixels);

private:
    // Divides the mapped square into its kept cells, one level deeper.
    void Divide(int level, int depth);
    // Calls visit(column, rise) for each kept cell of a grid in the visiting order, the drawing's
    // place in that cell's meanwhile.
    template <typename Visit> void VisitKeptCells(const Visit& visit) {
        const int kept = KeptFlags(9);
        int index = 0;
        for (const int k : kVisitOrder) {
            if (Flag(k) != 0) {
                const ChildPlace child(*this, index++, kept);
                visit(static_cast<double>(k % 3), static_cast<double>(2 - k / 3));
            }
        }
    }
    // The square on the line (x1, y1)-(x2, y2) at the level, covered by area: its kept cells
    // down to the depth, and where the drawing is bounded a cell under kCoveredCell pixels
    // whole, as a piece under a pixel is drawn whole: its holes are under half a pixel.
    void CoverLevel(double x1, double y1, double x2, double y2, int level, int depth);
    static constexpr double kCoveredCell = 1.5;
    // A 3 x 3 grid of cells: point (along, away) lies at origin + along * u + away * v.
    struct CellGrid {
        double originX, originY, ux, uy, vx, vy;
    };
    // The kept cells of a grid whose cells are smaller than a pixel, as the pixels of their
    // corners.
    void PlotKeptCells(const CellGrid& grid);
    // The same for the nine grids of a grid whose sides run along the device's axes, grid k
    // starting at starts[k] and drawn where bit k of `grids` is set, each cell's sides subUx
    // along x and subVy along y: their pixels set together. Returns false, having drawn
    // nothing, where the block cannot be drawn so.
    bool PlotKeptBlock(const CanvasPoint* starts, unsigned grids, double subUx, double subVy);
    // Cells at the drawing level whose parent's cells are below this many pixels are drawn by
    // DrawLeafCell (from models of at most kMostLaidPoints points).
    static constexpr double kSmallCell = 8.0;
    // What DrawLevel does with a cell on the line from start to end at the drawing level, the
    // model laid onto it at once in doubles rather than by a step's mapping.
    void DrawLeafCell(const CanvasPoint& start, const CanvasPoint& end, int level);
    // The same once the cell's step is taken.
    void DrawLaidLeafCell(const CanvasPoint& start, const CanvasPoint& end);
    // The kept cells of a grid at the drawing level, for the square model on a line that runs
    // left to right (or up or down), each cell within 3 x 3 pixels drawn from the grid's own
    // points: the model laid onto a cell's line puts its corners there, to a float's rounding.
    // Returns false, having drawn nothing, where the grid cannot be used.
    bool DrawSquareLeaves(const CellGrid& grid, int level);
    // The grid's 16 points (along * 4 + away) as the drawing stores them, and their device
    // coordinates, each where asked for.
    void LayGrid(const CellGrid& grid, vec::Doubles* canvas, vec::Doubles* device) const;
    // DrawSquareLeaves for a grid whose sides run along the device's axes, from its 16 points
    // as LayGrid lays them: each cell drawn as the box of pixels its corners span, all set
    // together. Returns false, having drawn nothing, where the grid cannot be drawn so.
    bool DrawSquareBlock(const vec::Doubles* canvas, int level);
    // Whether cell k of a grid laid by LayGrid is kept and its step at `level` may be taken
    // (taking it), with room left to draw it.
    bool TakeCellStep(const vec::Doubles* canvas, int k, int level, long long pixels);
    // The blocks' pixels as rows of bits: bit x of row y is pixel (left + x, top + y).
    static constexpr int kBlockRows = 64;
    // Gathers the pixels of count such rows.
    void GatherRows(const std::uint64_t* rows, int count, int left, int top);
    // Whether the model is the plain square, (0, 0), (s, 0), (s, s), (0, s) and maybe (0, 0)
    // again, found when a drawing begins.
    bool squareModel = false;
    // The edges of the kept cells' outlines on the 4 x 4 grid, found when a drawing begins.
    KeptEdges keptEdges;
    // Bit c of row r: cell (c, r) of a grid is kept, r counted away from the base.
    std::array<unsigned, 3> keptCellRows{};
    // The pixels one call of PlotKeptCells draws.
    std::array<CPoint, 16> plotted{};
};
