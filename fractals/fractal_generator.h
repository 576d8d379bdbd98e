// The generator base class: the model, the canvas, the device context and the operations every
// kind shares. It is also the generator of the Sierpinski triangle by cutting.
#pragma once

#include "cdc.h"
#include "geometry.h"

#include <optional>

// The angle correction that sub-lines of a step are laid with, and its single-precision form.
constexpr double kSubLineCorrection = 3.1415926535;
constexpr double kSubLineCorrectionFloat = static_cast<double>(3.1415927f);

// The scale, rotation and translation that lay a model's base onto a line.
struct LineMapping {
    Matrix3 scaling;
    Matrix3 rotation;
    Matrix3 translation;

    ModelPoint Apply(ModelPoint p) const {
        return Transform(Transform(Transform(p, scaling), rotation), translation);
    }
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
    PointList mappedPoints;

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

private:
    void FillCorners(const PointList& list, int corners);
};
