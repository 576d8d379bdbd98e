// The construction of a figure as data: one level laid out as a list of pieces, each an affine
// map of the model's plane with its part, and the shapes a level draws. Every kind says what its
// level is; the similarity dimension, the depth that follows a zoom, the measurement lab and the
// generic drawing read that list and nothing particular to the kind.
//
// Maps act on model points as row vectors (p' = p x M, see Matrix3): a replaced piece is the whole
// figure again, carried by its map to where the piece lies within the model; a static piece draws
// the construction's mark under its map at every level and is never replaced.
#pragma once

#include "fractals/geometry.h"
#include "fractals/model_dimension.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class PiecePart : std::uint8_t {
    Replaced, // a copy of the whole figure, divided again at the next level
    Static,   // the mark, drawn at every level below the depth, never divided
};

struct LevelPiece {
    Matrix3 map;
    PiecePart part = PiecePart::Replaced;
    // For a piece that is the base laid onto a segment of the model (SegmentPiece): that
    // segment, whose ends a drawing lays the piece from, as the model's own points rather than
    // the map's roundings of them.
    bool onSegment = false;
    ModelSegment segment;
    // The piece runs against the figure's path (laid from its end), so that colour along the
    // path walks it back.
    bool reversed = false;
};

// What a level draws under its map, in model units.
enum class ShapeKind : std::uint8_t {
    Polygon,  // filled with the brush and outlined with the pen
    Polyline, // the points joined in their order
    // A Cantor bar: the columns from the first point's to the last one's, standing above the
    // line from twice its thickness down to one thickness, which is 10 pixels for each level
    // from 1 on.
    Bar,
};

struct LevelShape {
    ShapeKind kind = ShapeKind::Polyline;
    std::vector<ModelPoint> points;
};

struct Construction {
    // The model's base, laid onto the line the figure is drawn on.
    ModelSegment base;
    // The pieces in the order they are drawn.
    std::vector<LevelPiece> pieces;
    // What a level at the depth draws (at every level where everyLevel): each shape in its order.
    std::vector<LevelShape> figure;
    bool everyLevel = false;
    // What a static piece draws under its map.
    std::vector<LevelShape> mark;
    // The pieces the figure starts from, all at level 0, where it does not start from its line
    // alone (the snowflake's three sides); empty for a figure laid onto its line as it is.
    std::vector<LevelPiece> start;
    // The canvas units each level stands above the one it came from, level by level (the Cantor
    // kinds' rows): level k is raised by rise x k, or by riseStep x k once more for a rise that
    // grows with the level. Not part of the maps: it stays the same however small the pieces.
    double rise = 0.0;
    bool riseGrows = false;
    // The room the figure lives in (1 for pieces that all lie on the base), and whether it is a
    // curve whose pieces overlap only where it runs along or across itself.
    int room = 2;
    bool curve = false;
    // A top line that runs right to left has the base laid pointing away from the line's end,
    // as the classic kinds' first step lays it (the line's turn read from its slope alone);
    // otherwise it is laid from the line's start to its end, as every piece below is.
    bool leftwardTopAway = false;
    // A step whose base starts above the canvas or right of its right edge is not divided, in the
    // window's own view: the classic kinds' rule.
    bool canvasRule = false;
};

// A double as a 32-bit float, one beyond a float's range as an infinity of its sign (a plain
// conversion of such a number is undefined): models may hold any float.
float AsFloat(double value);

// The map that lays the base onto the segment from `from` to `to` as a similarity of the plane:
// turned and scaled, mirrored across the segment where asked.
Matrix3 SegmentMap(const ModelSegment& base, ModelPoint from, ModelPoint to, bool mirrored = false);
// The piece that lays the base onto that segment.
LevelPiece SegmentPiece(const ModelSegment& base, ModelPoint from, ModelPoint to,
                        bool mirrored = false, PiecePart part = PiecePart::Replaced);
// The map that takes the parallelogram of the model's square (origin, along, away: the images of
// (0, 0), (1, 0) and (0, 1)) to the cell at origin + u along it and v away from it.
Matrix3 CellMap(const ModelPoint& origin, double alongX, double alongY, double awayX, double awayY);

// The point p carried by the map, in double precision.
ModelPoint Carried(const Matrix3& map, ModelPoint p);
// Whether the map turns the plane over (its linear part's determinant is negative).
bool TurnsOver(const Matrix3& map);
// Whether the map is a similarity: its linear part a turn, perhaps mirrored, times one scale.
bool IsSimilarity(const Matrix3& map);

// The pieces of the dimension's formula: the base and, for each replaced piece, the segment its
// map lays the base onto. A construction whose replaced pieces are not all similarities has
// none: no similarity dimension describes it.
ModelPieces PiecesOf(const Construction& construction);
// Whether some replaced piece is not a similarity: the figure is self-affine and has no
// similarity dimension.
bool IsSelfAffine(const Construction& construction);
// The box-counting dimension of a self-affine figure whose replaced maps all scale the axes by
// one pair of factors and move without turning (a Bedford-McMullen carpet): with N pieces, the
// stronger contraction 1/a and the weaker 1/b, and k lines across the weaker one that hold a
// piece, log k / log b + log(N / k) / log a. Nothing for any other construction.
std::optional<double> SelfAffineDimension(const Construction& construction);
// The area of a level's replaced pieces over the whole's: the sum of their maps' |det|.
double AreaShare(const Construction& construction);
// The replaced pieces' largest scale against the whole: the largest ratio by which a map
// shrinks, or 0 where nothing is replaced.
double LargestPieceRatio(const Construction& construction);
