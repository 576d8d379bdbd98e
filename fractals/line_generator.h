// The line generator: a polyline model from (0, 0) to (100, 0) whose every segment has a state.
// A cut segment is never drawn; a static one is drawn straight wherever it appears and never
// replaced; a replaced one is replaced by the whole model, laid onto it mirrored across it (flip)
// and from its end to its start (reverse) as its state says. The picture at depth d is every
// static segment of every level up to d and every replaced segment of level d.
#pragma once

#include "fractals/fractal_generator.h"
#include "fractals/line_expansion.h"
#include "fractals/segment_state.h"
#include "platform/vector_ops.h"

#include <array>
#include <vector>

class LineGeneratorFractal : public FractalGenerator {
public:
    // The quadratic Koch curve: five segments, all replaced.
    void LoadDefaultModel();
    // Each replaced segment, laid as DrawLevel lays it.
    Construction LevelOf(const CustomModel& model) const;
    // One level on the line (x1, y1)-(x2, y2), the model mirrored across it where mirrored.
    void DrawLevel(double x1, double y1, double x2, double y2, bool mirrored, int level, int depth);
    void Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level, int depth);
    // One level of the editor's previews: the step entered at level 0 on the line (x1, y)-(x2, y).
    void PreviewLevel(double x1, double y, double x2, int depth) {
        laysAtOnce = false;
        DrawLevel(x1, y, x2, y, false, 0, depth);
    }

    // The segments of the model (points less one), at most kMostLineSegments; 0 for a model that
    // is not a line generator's (fewer than two points).
    int SegmentCount() const;
    SegmentState StateOf(int segment) const { return SegmentState::Of(Flag(segment)); }

private:
    // How far from its line's start, in pixels, a subtree that stops growing lies at most: it is
    // then drawn as its segments' start pixels.
    static constexpr double kSettledReach = 0.5;
    // Whether everything the mapped figure's subtree draws lies within half a pixel of its start
    // (only when bounded, with a finite reach).
    bool SubtreeWithinHalfAPixel(int segments) const;
    // Draws the runs of segments whose state `draws` accepts, of the mapped points.
    template <typename Draws> void DrawSegments(const Draws& draws);

    // ---- Small subtrees at once ----
    // A subtree that reaches no further than a few pixels is laid out level by level in doubles,
    // each point as the start plus the line times the model point over its base, without a
    // step of the general recursion (its mapping, its stored roundings, its lists) for each
    // piece. It draws what the general steps draw, give or take where a point within a
    // rounding of a pixel's edge lands.
    //
    // Reads the model for that when a drawing begins: only a model whose base runs from the
    // origin along x with every weight 1 is laid so.
    void ReadModelForSmallSubtrees();
    // Draws the subtree on the line at once and returns true, or returns false where it is not
    // small, the model is not laid so, or the budget has no room for the most it may take.
    bool DrawSmallSubtree(double x1, double y1, double x2, double y2, bool mirrored, int level,
                          int depth);
    struct SmallRun {
        DeviceShift to;
        int depth = 0;
        long long steps = 0;
        int deepest = 0;
    };
    void LaySmallSubtree(double x1, double y1, double x2, double y2, bool mirrored, int level,
                         SmallRun& run);
    // Expansion k laid from (x1, y1) along (dx, dy), its edges drawn as the drawing level draws
    // them.
    void LayExpansion(double x1, double y1, double dx, double dy, bool mirrored, int level, int k,
                      SmallRun& run);
    // An expansion of edges under a pixel laid four points at a time in floats about the start
    // pixel; false, with nothing drawn, where it reaches too far for floats or near the device's
    // left or top edge.
    bool LayExpansionInFloats(const LineExpansions::Level& expansion, double x1, double y1,
                              double dx, double dy, double side, const SmallRun& run);
    // Where such points are laid: the whole pixel they are taken about, the start's place from
    // it, and the line's (dx, dy side, dx side, dy), as floats.
    struct FloatFrame {
        int originX, originY;
        float fracX, fracY;
        float a, b, c, d;
    };
    // Lays them four at a time, or eight where the processor has AVX2: the same pixels.
    void LayFloatsByFours(const LineExpansions::Level& expansion, const FloatFrame& frame);
    TORVELIN_EIGHT void LayFloatsByEights(const LineExpansions::Level& expansion,
                                          const FloatFrame& frame);
    template <bool AnyFromEnd, bool SkipEmpty>
    TORVELIN_EIGHT void LayFloatsByEightsAs(const LineExpansions::Level& expansion,
                                            const FloatFrame& frame);
    // A drawing lays its first kEightsStoredFrom expansions by eights skipping, the next ones up
    // to kEightsDecided storing, and the rest the faster way; the last kEightsTimed of each of
    // the first two runs are timed, their cycles a point added up.
    static constexpr int kEightsStoredFrom = 1024;
    static constexpr int kEightsDecided = 1280;
    static constexpr int kEightsTimed = 192;
    int eightsLaid = 0;
    double eightsSkippingCost = 0.0;
    double eightsStoringCost = 0.0;
    bool eightsSkip = false;
    // Sets or gathers the pixels laid, written of them in room (the gathering's own or not).
    void SetLaidPixels(CPoint* gathered, const CPoint* room, int written);
    static constexpr std::size_t kFloatChunk = 128;

    // Whether a subtree laid from the place under way takes one colour throughout: always but
    // where colour runs along the path and the subtree spans more than a step of the palette.
    bool ColourStaysOver() const {
        return colours.mode != ColourMode::ByPath || Place().span < 1.0 / 512.0;
    }
    // Whether the drawing under way lays small subtrees at once; the model's expansions (the
    // first is the model, its points over its base length), its segments' states, and the
    // longest and shortest replaced segment over the base and how many there are.
    bool laysAtOnce = false;
    LineExpansions expansions;
    std::array<SegmentState, kMostLineSegments> states{};
    double replacedRatio = 0.0;
    double shortestReplaced = 1.0;
    int replacedCount = 0;
    // Where the device pixels of laid points and of pixels set without gathering are put.
    std::array<CPoint, kMostLineSegments + 1> smallPixels{};
    std::array<CPoint, 256> ownPixels{};
    // The device pixels of an expansion's points laid four at a time, point q at q + 4, about
    // an origin.
    alignas(32) std::array<int, 1048> floatPixelXs{};
    alignas(32) std::array<int, 1048> floatPixelYs{};
    // Where the runs are put together and the mapped points kept while the level's sub-lines
    // are drawn, one list for each level.
    CanvasList run;
    std::vector<std::vector<CanvasPoint>> levelPoints;
};
