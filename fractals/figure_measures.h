// What the measurement lab works out of a figure: per level, the pieces drawn, their scale and
// the length and area of the picture; the similarity dimension of the model; and the
// box-counting dimension of the deepest level's pieces, counted on their exact geometry
// (segments and polygons against boxes, never pixels).
#pragma once

#include "fractals/box_counting.h"
#include "fractals/fractal_scene.h"
#include "fractals/model_dimension.h"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

struct LevelMeasure {
    int level = 0;
    // The pieces drawn at this level: what the drawing of this depth draws that the drawing of
    // the depth above did not.
    long long pieces = 0;
    // Their sizes against the line (a polygon's by its longest edge): the smallest and the largest.
    double smallestScale = 0.0;
    double largestScale = 0.0;
    // The total length of this level's segments and the total area of its polygons, each
    // against level 0's; nothing where level 0 has none.
    std::optional<double> length;
    std::optional<double> area;
    // The sum of this level's polygons' perimeters against level 0's (pieces that touch count
    // their shared edges twice).
    std::optional<double> perimeter;
    // The same from the model's pieces, where its dimension holds and the figure follows the
    // formula from level 0 to level 1: (sum of r)^k and (sum of r^2)^k, or a grid's
    // (kept / cells)^k.
    std::optional<double> lengthFormula;
    std::optional<double> areaFormula;
    std::optional<double> perimeterFormula; // (sum of r)^k

    // Whether the level's pieces shrink alike: their sizes differ by no more than the measuring
    // device's roundings, so one scale stands for all.
    bool ShrinkAlike() const { return largestScale <= smallestScale * (1.0 + 1e-3); }
};

struct FigureMeasures {
    std::vector<LevelMeasure> levels;
    ModelDimension similarity;
    // A grid of other columns than rows: the Bedford-McMullen formula's box-counting dimension,
    // which the counted one is held to instead.
    std::optional<double> selfAffine;
    BoxDimension box;
    // The model's dimension is the plane's: its figure fills an area. The boxes along the area's
    // edge keep the counted slope under 2 until they are small; where the edge is fractal (the
    // dragons'), far smaller than the figure's pieces can be drawn (the Heighway dragon counts
    // 1.90 where its pieces are 1/1000 of the line).
    bool FillsAnArea() const { return similarity.value && *similarity.value >= 2.0 - 1e-9; }
    // The deepest level measured and counted: the scene's depth, or where its pieces grow too
    // many to count.
    int deepestLevel = 0;
    // The levels the table shows: down to the first whose pieces are below a pixel of the
    // window (all of them where there is no window).
    int tableLevels = 0;
    bool cancelled = false;
};

// The most levels the table holds, and the most pieces a level may have to be counted.
constexpr int kMostMeasuredLevels = 20;
constexpr long long kMostMeasuredPieces = 6'000'000;

// Measures the scene's figure (its kind, model and depth; the line and view change nothing but
// where pieces come below a pixel: `linePixels` is the line's length on the window, 0 for no
// such limit), no level with more than `mostPieces`. Stops early, marked cancelled, when
// `cancel` is set. The box counting's parts are run by `run`.
FigureMeasures MeasureFigure(const FractalScene& scene, double linePixels,
                             const std::atomic<bool>* cancel = nullptr,
                             long long mostPieces = kMostMeasuredPieces,
                             const RunParts& run = RunPartsInTurn);

// The table as CSV: the header
// level,pieces,scale,length,length_formula,area,area_formula,perimeter,perimeter_formula and a
// line per level (a scale of pieces that shrink alike as one number, else smallest..largest;
// the measures and their formulas empty where the figure has none).
std::string MeasuresCsv(const FigureMeasures& measures);
// The dimensions as lines of name=value: similarity_dimension=D (or none reason=TEXT) and
// box_dimension=D r2=R sizes=K (or none reason=TEXT).
std::string MeasuresSummary(const FigureMeasures& measures);
// A number as the table prints it: five significant digits, those the figure's single-precision
// geometry makes sure of at every level the table holds (a third is 0.33333, not 0.333334).
std::string MeasureNumber(double value);
