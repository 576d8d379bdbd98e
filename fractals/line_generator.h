// The line generator: a polyline model from (0, 0) to (100, 0) whose every segment has a state.
// A cut segment is never drawn; a static one is drawn straight wherever it appears and never
// replaced; a replaced one is replaced by the whole model, laid onto it mirrored across it (flip)
// and from its end to its start (reverse) as its state says. The picture at depth d is every
// static segment of every level up to d and every replaced segment of level d.
#pragma once

#include "fractals/fractal_generator.h"

#include <vector>

// A segment's state, as its flag holds it: the low two bits say what it is (cut, replaced,
// static; 3 reads as cut), and a replaced segment's bits 2 and 3 say whether it is flipped and
// reversed.
struct SegmentState {
    enum class Kind { Cut, Replaced, Static };
    Kind kind = Kind::Cut;
    bool flip = false;
    bool reverse = false;

    static SegmentState Of(int flag);
    int Flag() const;
    bool operator==(const SegmentState&) const = default;
};

// The most segments a line generator's model may have.
constexpr int kMostLineSegments = 32;

class LineGeneratorFractal : public FractalGenerator {
public:
    // The quadratic Koch curve: five segments, all replaced.
    void LoadDefaultModel();
    // Each replaced segment, laid as DrawLevel lays it.
    ModelPieces PiecesOf(const CustomModel& model) const;
    // One level on the line (x1, y1)-(x2, y2), the model mirrored across it where mirrored.
    void DrawLevel(double x1, double y1, double x2, double y2, bool mirrored, int level, int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // One level of the editor's previews: the step entered at level 0 on the line (x1, y)-(x2, y).
    void PreviewLevel(double x1, double y, double x2, int depth) {
        DrawLevel(x1, y, x2, y, false, 0, depth);
    }

    // The segments of the model (points less one), at most kMostLineSegments; 0 for a model that
    // is not a line generator's (fewer than two points).
    int SegmentCount() const;
    SegmentState StateOf(int segment) const { return SegmentState::Of(Flag(segment)); }

private:
    // Whether everything the mapped figure's subtree draws lies within half a pixel of its start
    // (only when bounded, with a finite reach).
    bool SubtreeWithinHalfAPixel(int segments) const;
    // Draws the runs of segments whose state `draws` accepts, of the mapped points.
    template <typename Draws> void DrawSegments(const Draws& draws);
    // Where the runs are put together and the mapped points kept while the level's sub-lines
    // are drawn, one list for each level.
    CanvasList run;
    std::vector<std::vector<CanvasPoint>> levelPoints;
};
