// The generator base class: the model, the canvas, the device context and the operations every
// kind shares. It is also the generator of the Sierpinski triangle by cutting.
#pragma once

#include "cdc.h"
#include "geometry.h"

#include <cmath>
#include <initializer_list>
#include <optional>

// The angle correction that sub-lines of a step are laid with, and its single-precision form.
constexpr double kSubLineCorrection = 3.1415926535;
constexpr double kSubLineCorrectionFloat = static_cast<double>(3.1415927f);

// The scale, rotation and translation that lay a model's base onto a line.
struct LineMapping {
    Matrix3 scaling;
    Matrix3 rotation;
    Matrix3 translation;

    // The same as Transform by the scaling, then the rotation, then the translation, each result
    // stored as a 32-bit float, without the products by the matrices' zeros and ones. For finite
    // points the results are identical.
    ModelPoint Apply(ModelPoint p) const {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.w)) {
            return Transform(Transform(Transform(p, scaling), rotation), translation);
        }
        const double s = scaling.m[0][0];
        const double c = rotation.m[0][0];
        const double n = rotation.m[0][1];
        const double scaledX = static_cast<float>(p.x * s);
        const double scaledY = static_cast<float>(p.y * s);
        const double w = p.w;
        const double turnedX = static_cast<float>(scaledX * c - scaledY * n);
        const double turnedY = static_cast<float>(scaledX * n + scaledY * c);
        return {static_cast<float>(turnedX + w * translation.m[2][0]),
                static_cast<float>(turnedY + w * translation.m[2][1]), p.w};
    }
};

// The most work a detail-bounded drawing does, in primitives issued and steps taken; a default
// model never needs this much on a window-sized canvas.
constexpr long long kPrimitiveBudget = 50'000'000;
// The deepest level any drawing descends to, which keeps the recursion well within the stack. A
// drawing that would go deeper is cut short there, as by the budget.
constexpr int kDeepestLevel = 2'000;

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
    PointList mappedPoints;

    // A detail-bounded drawing subdivides no figure smaller than a pixel, draws such a figure as
    // its pixels, skips what cannot reach the canvas and stops at the primitive budget. Set by
    // the caller before Draw; an exact drawing leaves it off.
    bool detailBounded = false;
    // The most primitives a bounded drawing issues and steps it takes together, and whether it
    // stopped there.
    long long primitiveBudget = kPrimitiveBudget;
    bool budgetReached = false;

    // Empties mappedPoints and refills it with every model point mapped onto the line, point 0
    // on (x1, y1) and the base from point 0 to point baseEnd stretched and turned to the line.
    // Returns false, leaving mappedPoints empty, when the model has no point baseEnd or its base
    // has length 0: such a model has no finite scale and nothing of it can be drawn.
    bool MapToLine(double x1, double y1, double x2, double y2, int baseEnd, double angleCorrection,
                   bool mirrorY);
    // The mapping MapToLine applies, or nothing where it would map nothing.
    std::optional<LineMapping> MappingOnto(double x1, double y1, double x2, double y2, int baseEnd,
                                           double angleCorrection) const;

    // Device pixel of a point in canvas units.
    CPoint ToDevice(double x, double y) const;
    CPoint ToDevice(const ModelPoint& p) const { return ToDevice(p.x, p.y); }

    // Whether a step whose first mapped point is (x0, y0) may go on to the next level: only
    // below the canvas top and left of its right edge. A comparison with NaN fails.
    bool CanvasAllows(double x0, double y0) const { return height - y0 > 0 && x0 < width; }

    // Prepares the limits of a drawing onto dc: how far a subtree can reach from its line's
    // start, from the model's base end and the ratio of a sub-line to its line; risesUp for kinds
    // whose levels climb, which therefore never come back through the bottom.
    void BeginDrawing(int baseEnd, double ratio, bool risesUp);
    // Whether a step on this line may run: the drawing goes on, the level is not too deep and,
    // when bounded, what the step and its sub-steps draw can reach the canvas.
    bool StepAllowed(double x1, double y1, double x2, double y2, int level);
    // Whether the mapped figure is smaller than a pixel (only when bounded).
    bool MappedIsTiny() const;
    // Whether one more figure may be drawn; false once the budget is spent.
    bool CanSpend();
    // Draws the first count points of the list as pixels, each distinct pixel once.
    void PlotPoints(const PointList& list, int count);
    // The drawing of one level of a cut-out kind: the mapped figure (its first `corners` points)
    // filled at the drawing level, or drawn as its pixels above it when it is smaller than a
    // pixel. Returns whether it is that small, so the step stops.
    bool FillAtDrawingLevel(int corners, int level, int depth);
    // Draws a polyline smaller than a pixel as the pixels its segments would draw.
    void PlotPolyline(const PointList& list);
    // Whether every sub-figure of the mapped figure is smaller than a pixel (only when bounded).
    // Such sub-figures are drawn as pixels by their parent step, without a step of their own.
    bool SubFiguresTiny() const;
    // Draws a sub-figure smaller than a pixel as the pixels of its corners, within the budget.
    void PlotSubFigure(std::initializer_list<ModelPoint> corners);
    // The drawing of one level of a kind that draws only its deepest level as a polyline: the
    // mapped polyline at the drawing level, or its pixels when it is smaller than a pixel above
    // it. Returns whether it is that small, so the step stops.
    bool DrawCurveLevel(int level, int depth);
    // The drawing of one level of a kind that draws every level as a polyline; returns whether
    // the figure is smaller than a pixel, so the step stops.
    bool DrawEveryLevel();
    // The longest kept sub-segment (points i to i + 1, flag i) over the base's length.
    double SegmentRatio(int baseEnd) const;

    // How far the figures of a step and all its sub-steps reach from the step's line start, in
    // lengths of the line; infinite where sub-lines do not shrink.
    double Reach() const { return reach; }

    // Flag k of the model, or 0 (cut) where the model has no such flag.
    int Flag(int k) const { return k >= 0 && k < flags.GetSize() ? flags[k] : 0; }

    void FillTriangle(const PointList& list);
    void FillQuad(const PointList& list);
    void DrawPolyline(const PointList& list);
    void DrawLabels(CDC* pDC, int startLabel, int endLabel, int endLabelX, int depth);

    // The Sierpinski triangle by cutting.
    void LoadDefaultModel();
    void DrawLevel(float x1, float y1, float x2, float y2, int level, int depth);
    void Draw(CDC* pDC, float x1, float y1, float x2, float y2, int level, int depth);

    // The sub-line ratio of the triangle: every corner triangle stands on half a side.
    double SubLineRatio() const { return 0.5; }

    // The length of the model line from point i to point j over the base's length; 0 where the
    // model has no such points.
    double SpanOverBase(int i, int j, int baseEnd) const;

private:
    void FillCorners(const PointList& list, int corners);
    // Draws the points as pixels, a pixel shared by neighbouring points once.
    void PlotDistinct(const ModelPoint* points, int count);

    // How far a subtree reaches from its line's start, in lengths of the line; infinite when the
    // sub-lines do not shrink.
    double reach = 0.0;
    double subLineRatio = 1.0;
    bool reachesDown = true;
    // The extent of the mapped figure, kept by MapToLine.
    float mappedWidth = 0.0f;
    float mappedHeight = 0.0f;
    // The canvas in canvas units, and the primitives issued when the drawing began.
    double visibleLeft = 0, visibleRight = 0, visibleBottom = 0, visibleTop = 0;
    long long primitivesAtStart = 0;
    long long stepsTaken = 0;
};
