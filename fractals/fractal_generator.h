// The drawing context every kind draws in: the model, the canvas and the window's mapping onto the
// device, the device context, the budget, the colours, and the operations the kinds' steps are
// made of. It is no kind itself: each kind is a class of its own that derives from it.
#pragma once

#include "fractals/canvas_transform.h"
#include "fractals/construction.h"
#include "fractals/drawing_budget.h"
#include "fractals/drawing_inputs.h"
#include "fractals/geometry.h"
#include "fractals/line_mapping.h"
#include "fractals/model_dimension.h"
#include "fractals/model_layout.h"
#include "fractals/palettes.h"
#include "fractals/pixel_gathering.h"
#include "platform/cdc.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "platform/vector_ops.h"

// How a kind lays its model onto the line of a step.
struct StepLayout {
    int baseEnd = 1;              // the model's base runs from point 0 to this point
    double angleCorrection = 0.0; // added to the line's angle when it runs right to left
    bool mirrorY = false;         // the model is laid mirrored across its base
};

// What the caller of a drawing sets before Draw: the work it may do and whether it is bounded
// by detail. A bounded drawing subdivides no figure smaller than a pixel, draws such a figure as
// its pixels and skips what cannot reach the canvas; an exact one subdivides everything down to
// the depth. Both stop at the work budget and the deepest level.
struct DrawingLimits {
    long long work = kWorkBudget;
    bool bounded = false;
    // A bounded drawing lets figures smaller than a pixel grow on until what grows on them
    // settles (see FractalInputs::fine).
    bool fine = false;
    // Set from another thread to stop the drawing; nullptr for a drawing that runs to its end.
    const std::atomic<bool>* cancel = nullptr;
};

class FractalGenerator {
public:
    FractalGenerator() = default;
    FractalGenerator(const FractalGenerator&) = delete;
    FractalGenerator& operator=(const FractalGenerator&) = delete;
    virtual ~FractalGenerator() = default;

    // Set by whoever draws with the generator, before the first drawing call. dc is borrowed.
    CDC* dc = nullptr;
    float height = 0.0f;
    float width = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;

    PointList points;
    FlagList flags;
    CanvasList mappedPoints;

    // Whether mapped points keep the whole of a double: set for a view closer than the window's
    // own line, where 32-bit floats could no longer tell neighbouring pixels apart. Otherwise
    // every mapped coordinate is stored as a 32-bit float.
    bool precise = false;
    // A coordinate as the drawing stores it.
    double Stored(double value) const {
        return precise ? value : static_cast<double>(static_cast<float>(value));
    }

    DrawingLimits limits;
    // The colours the figures are drawn in, and the depth a level's colour is told against: set
    // by whoever draws, before Draw. Black unless the scheme says otherwise.
    ColourScheme colours;
    int colourDepth = 0;
    // How the figures' points are laid in floats, where a kind lays them more than one way.
    FloatLaying laying = FloatLaying::Fastest;
    // The colour figures are drawn in now.
    COLORREF Ink() const { return ink; }

    // Where the step under way lies in the drawing: its level, the top-level piece it lies in,
    // and the share of the drawing's order it and what grows on it take (from along to
    // along + span). Kept only where the figures are coloured.
    struct PathPlace {
        int level = 0;
        int piece = 0;
        double along = 0.0;
        double span = 1.0;
        // Whether the step's children run against the path: inside a piece laid from its end.
        bool backwards = false;
    };
    const PathPlace& Place() const { return place; }
    // Whether the kind draws figures at every level (the tree's branches, the Cantor kinds'
    // levels, static segments), so that colour by level tells them apart; a kind that draws
    // only its deepest level takes one colour, the palette's first.
    bool levelsShown = false;
    // Entering child `index` of the `count` a step hands on, for the life of the value: the
    // drawing's place moves to that child's, and back when it ends.
    class ChildPlace {
    public:
        // A child laid from its end (reversed) walks the path back, so that colour along the
        // path runs from the curve's start to its end.
        ChildPlace(FractalGenerator& generator, int index, int count, bool reversed = false)
            : owner(generator), coloured(!generator.colours.Black()) {
            if (coloured) {
                // Field by field: the place was just written so, and a read of it whole would
                // wait for those writes to land.
                const PathPlace& place = generator.place;
                level = place.level;
                piece = place.piece;
                along = place.along;
                span = place.span;
                backwards = place.backwards;
                generator.EnterChild(index, count, reversed);
            }
        }
        ChildPlace(const ChildPlace&) = delete;
        ChildPlace& operator=(const ChildPlace&) = delete;
        ~ChildPlace() {
            if (coloured) {
                PathPlace& place = owner.place;
                place.level = level;
                place.piece = piece;
                place.along = along;
                place.span = span;
                place.backwards = backwards;
            }
        }

    private:
        FractalGenerator& owner;
        bool coloured;
        int level = 0;
        int piece = 0;
        double along = 0.0;
        double span = 1.0;
        bool backwards = false;
    };
    // Takes the colour of a figure at the drawing's place as the ink, where figures are coloured.
    void UseInk() {
        if (colours.Black()) {
            return;
        }
        // Along the path from 0 at the first figure to 1 at the last: a figure's share starts
        // at along and takes span, so the last one's starts at 1 - span.
        const double along = colours.mode == ColourMode::ByPath && place.span < 1.0
                                 ? place.along / (1.0 - place.span)
                                 : 0.0;
        const int step = colours.FigureStep(
            {levelsShown ? place.level : 0, colourDepth, place.piece, topPieces, along});
        if (step != inkStep) {
            inkStep = step;
            SetInk(stepColours[static_cast<std::size_t>(step)]);
        }
    }

    // The budget of the drawing under way, or of the last one.
    const DrawingBudget& Budget() const { return budget; }

    // Empties mappedPoints and refills it with every model point mapped onto the line: scaled by
    // the line's length over the base's (point 0 to point baseEnd), turned by the line's angle
    // and moved by (x1, y1). A model whose point 0 is the origin thus starts on (x1, y1).
    // Returns false, leaving mappedPoints empty, when the model has no point baseEnd or its base
    // has length 0: such a model has no finite scale and nothing of it can be drawn.
    bool MapToLine(double x1, double y1, double x2, double y2, int baseEnd, double angleCorrection,
                   bool mirrorY);
    // The mapping MapToLine applies, or nothing where it would map nothing.
    std::optional<LineMapping> MappingOnto(double x1, double y1, double x2, double y2, int baseEnd,
                                           double angleCorrection) const {
        return mapper.Onto(points, x1, y1, x2, y2, baseEnd, angleCorrection, precise);
    }

    // How canvas units go to device pixels, from height, xOffset and yOffset.
    CanvasTransform Canvas() const {
        return {static_cast<double>(height), static_cast<double>(xOffset),
                static_cast<double>(yOffset)};
    }
    // Device pixel of a point in canvas units.
    CPoint ToDevice(double x, double y) const { return Canvas().ToDevice(x, y); }
    CPoint ToDevice(const CanvasPoint& p) const { return ToDevice(p.x, p.y); }
    // The device pixels of count points, the same as ToDevice gives one by one.
    void ToDevice(const CanvasPoint* points, int count, CPoint* pixels) const;
    // The canvas transform for points x and y side by side, made once before a loop over them.
    using DeviceShift = CanvasTransform::SideBySide;
    DeviceShift ShiftToDevice() const { return Canvas().ForPairs(); }

    // Whether a step whose first mapped point is (x0, y0) may go on to the next level: only
    // below the canvas top and left of its right edge. A comparison with NaN fails. A view
    // drops the canvas rule, so that zooming out shows the whole figure; the budget's reach test
    // still skips what cannot be seen.
    bool CanvasAllows(double x0, double y0) const {
        if (!canvasRule) {
            return x0 == x0 && y0 == y0; // not NaN
        }
        return height - y0 > 0 && x0 < width;
    }
    // Whether the canvas rule holds: in the window's own picture, not in a view.
    bool canvasRule = true;

    // Flag k of the model, or 0 (cut) where the model has no such flag.
    int Flag(int k) const { return k >= 0 && k < flags.GetSize() ? flags[k] : 0; }
    // How many of flags 0 .. count - 1 keep their piece.
    int KeptFlags(int count) const {
        int kept = 0;
        for (int k = 0; k < count; ++k) {
            kept += Flag(k) != 0 ? 1 : 0;
        }
        return kept;
    }
    // The length of the model line from point i to point j over the base's length; 0 where the
    // model has no such points.
    double SpanOverBase(int i, int j, int baseEnd) const;
    // The longest kept sub-segment (points i to i + 1, flag i) over the base's length.
    double SegmentRatio(int baseEnd) const;

    void FillTriangle(const CanvasList& list);
    void FillQuad(const CanvasList& list);
    void DrawPolyline(const CanvasList& list);
    void DrawLabels(CDC* pDC, int startLabel, int endLabel, int endLabelX, int depth);

    // ---- What the kinds' steps are made of ----

    // Starts a drawing onto pDC within the caller's limits: what can be seen of the canvas, and
    // how far a subtree can reach from its line's start, from the model's base end and the ratio
    // of a sub-line to its line; risesUp for kinds whose levels climb, which therefore never
    // come back through the bottom.
    void BeginDrawing(CDC* pDC, int baseEnd, double ratio, bool risesUp);

    // One step of a kind's recursion on the line (x1, y1)-(x2, y2): the budget allows it, the
    // model is mapped onto the line, and drawLevel() draws what this level shows and answers
    // whether the step goes on (its figure is not below a pixel and the model has the points
    // the kind reads). Below the depth, and while the figure starts inside the canvas,
    // divide() then hands its sub-lines on.
    template <typename DrawLevelFn, typename DivideFn>
    void Step(double x1, double y1, double x2, double y2, int level, int depth,
              const StepLayout& layout, const DrawLevelFn& drawLevel, const DivideFn& divide) {
        if (!budget.TakeStep(x1, y1, x2, y2, level) ||
            !MapToLine(x1, y1, x2, y2, layout.baseEnd, layout.angleCorrection, layout.mirrorY)) {
            return;
        }
        UseInk();
        if (!drawLevel()) {
            return;
        }
        const CanvasPoint start = mappedPoints[0];
        if (level >= depth || !CanvasAllows(start.x, start.y)) {
            return;
        }
        divide();
    }

    // Whether the mapped figure is smaller than a pixel (only when bounded).
    bool MappedIsTiny() const;
    // Whether every sub-figure of the mapped figure is smaller than a pixel (only when bounded).
    // Such sub-figures are drawn as pixels by their parent step, without a step of their own.
    bool SubFiguresTiny() const;
    // Whether every sub-figure of the mapped figure is smaller than `pixels` pixels (only when
    // bounded).
    bool SubFiguresBelow(double pixels) const;
    // Draws the outline of the polygon of the list's first count points, each edge shorter than
    // a pixel.
    void PlotOutline(const CanvasList& list, int count);
    // Draws a sub-figure smaller than a pixel as its polyline of count points would draw, within
    // the budget.
    void PlotSubPolyline(const CanvasPoint* points, int count);
    // The same for a polyline of count device points.
    void PlotDeviceEdgeStarts(const CPoint* device, int count);
    // Draws the polyline of count device points in black.
    void DrawDevicePolyline(const CPoint* device, int count);
    // Draws a laid-out figure within the budget: its polyline of count device points, or, for
    // a figure smaller than a pixel, what its edges draw.
    void DrawLaidFigure(const CPoint* device, int count, bool tiny);
    // Draws a Cantor bar of the level from start to end: the columns from the start's to the
    // end's, standing above the line from twice its thickness (10 pixels a level from 1 on)
    // down to one thickness.
    void DrawCantorBar(const CanvasPoint& start, const CanvasPoint& end, int level);
    // Fills the polygon of count device points in black.
    void FillDevicePolygon(const CPoint* device, int count);
    // Keeps the pixels of a polygon within 3 x 3 pixels to be drawn with the others gathered,
    // where the drawing gathers, and returns true; false, keeping nothing, otherwise.
    bool GatherSmallPolygon(const CPoint* device, int count) {
        return gathering.SmallPolygon(device, count);
    }
    // Draws the pixels gathered since the last call. A window's drawing sets the rest when the
    // kind's Draw returns, before anything else is drawn.
    void DrawGatheredPixels() { gathering.Draw(); }
    // Before a figure goes straight to the device: gathered pixels of other colours are set
    // first, so that it lies over them.
    void BeforeDrawingStraight() {
        if (gathering.Mixed()) {
            gathering.Draw();
        }
    }
    // ---- Laying the model out at once (see ModelLayout) ----
    using Extent = ModelLayout::Extent;
    using FourLaid = ModelLayout::FourLaid;
    static constexpr int kMostLaidPoints = ModelLayout::kMostPoints;
    // Lays the model onto the line (x1, y1)-(x2, y2) as a step would lay it, as the drawing
    // stores its numbers and onto its canvas: see ModelLayout::Lay.
    Extent LayModel(double x1, double y1, double x2, double y2, bool bySlope, bool mirrored,
                    double* xs, double* ys, CPoint* device) const {
        return modelLayout.Lay(x1, y1, x2, y2, bySlope, mirrored, precise, Canvas(), xs, ys,
                               device);
    }
    // The model as the drawing under way lays it out.
    const ModelLayout& Layout() const { return modelLayout; }
    // Whether a step on the line (x1, y1)-(x2, y2) finds a mapping, as MapToLine does.
    bool CanLayOnto(double x1, double y1, double x2, double y2) const {
        return modelLayout.CanLayOnto(x1, y1, x2, y2, precise);
    }
    // The most steps a bounded drawing takes on the line (x1, y1)-(x2, y2) at `level` and below
    // it, down to `depth`, where each step hands on at most `branches` sub-lines and stops once
    // its figure is smaller than a pixel, and the length of a line below it shorter than which
    // the figure laid onto the line is surely smaller than a pixel; steps -1 where that cannot be
    // told (sub-lines that do not shrink, a line that is not finite or reaches past 2^29 pixels,
    // or more than a million steps). Every point laid below it is then a number well inside the
    // device's range.
    struct SubtreeBound {
        long long steps = -1;
        double tinyLength = 0.0;
    };
    SubtreeBound BoundSubtree(double x1, double y1, double x2, double y2, int level, int depth,
                              int branches) const;
    // Set by a drawing that is neither exact nor fine where a figure under a pixel stops growing
    // above the depth, so that a fine drawing would draw more.
    bool growthStopped = false;
    // Draws a sub-curve smaller than a pixel as the segment from its start to its end would.
    void PlotSegmentStart(const CanvasPoint& from, const CanvasPoint& to);
    // Whether everything a step on the line from start to end and its sub-steps draw, when all
    // of it lies along the line, stays within one device pixel, so that none of it draws
    // anything (only when bounded).
    bool SubtreeInOnePixel(const CanvasPoint& start, const CanvasPoint& end) const;
    // The drawing of one level of a cut-out kind: the mapped figure (its first `corners` points)
    // filled at the drawing level, or drawn as its pixels above it when it is smaller than a
    // pixel. Returns whether it is that small, so the step stops.
    bool FillAtDrawingLevel(int corners, int level, int depth);
    // The drawing of one level of a kind that draws only its deepest level as a polyline: the
    // mapped polyline at the drawing level, or its pixels when it is smaller than a pixel above
    // it. Returns whether it is that small, so the step stops.
    bool DrawCurveLevel(int level, int depth);
    // The drawing of one level of a kind that draws every level as a polyline; returns whether
    // the figure is smaller than a pixel, so the step stops.
    bool DrawEveryLevel();

protected:
    DrawingBudget budget;
    // The pixels of figures under a pixel, gathered to be set many at a time.
    PixelGathering gathering;
    // The drawing's model as it is laid out at once, read when the drawing begins.
    ModelLayout modelLayout;
    // Where LayModel's callers take the device pixels of a laid model: they are drawn before
    // anything is laid again, so one place serves every level (and, unlike an array of
    // CPoint on the stack, is not cleared at every call).
    std::array<CPoint, kMostLaidPoints + 1> laidPixels{};

private:
    // The colour figures are drawn in: gathered pixels of another colour are set first.
    void SetInk(COLORREF colour) {
        if (colour != ink) {
            gathering.SetColour(colour);
            ink = colour;
        }
    }
    void EnterChild(int index, int count, bool reversed) {
        if (count < 1) {
            return;
        }
        if (place.level == 0) {
            place.piece = index;
            topPieces = count;
        }
        ++place.level;
        place.span /= count;
        place.along += (place.backwards ? count - 1 - index : index) * place.span;
        place.backwards = place.backwards != reversed;
    }
    COLORREF ink = RGB(0, 0, 0);
    int inkStep = -1; // the palette's step the ink is, -1 for none yet
    // The colour of each of the palette's steps, worked out when a coloured drawing begins.
    std::array<COLORREF, 256> stepColours{};
    PathPlace place;
    int topPieces = 1;

    // Fills the first `corners` points as a polygon, a small one gathered as its pixels: the
    // kinds that fill through here draw what is gathered when their drawing ends.
    void FillCorners(const CanvasList& list, int corners);
    // Draws a polyline smaller than a pixel as the pixels its segments would draw: their starts.
    void PlotPolyline(const CanvasList& list);
    // Draws what the edges of a polyline (closed: a polygon's outline) draw when each is shorter
    // than a pixel.
    void PlotEdgeStarts(const CanvasPoint* points, int count, bool closed);
    // The start pixels of `run` (at most 8) edges between device points, each pixel once.
    void PlotRunStarts(const CPoint* device, int run);

    // Where a polyline, an outline or a filled figure of canvas points is turned into device
    // points, and where the pixels of a run of edge starts are gathered: one place each rather
    // than arrays of CPoint, which are cleared, at every call.
    static constexpr int kDevicePoints = 32;
    std::array<CPoint, kDevicePoints> devicePoints{};
    std::array<CPoint, 8> runPixels{};
    // The longest sub-line of a step over its line, set when a drawing begins.
    double subLineRatio = 1.0;
    // Finds the mappings of lines, keeping what it found for the next.
    mutable LineMapper mapper;
    // The extent of the mapped figure, kept by MapToLine.
    double mappedWidth = 0.0;
    double mappedHeight = 0.0;
};
