// Model points, model lists and the 3x3 transform. Geometry is computed in floating point and
// stored as 32-bit floats.
#pragma once

#include "platform/carray.h"

struct ModelPoint {
    float x = 0.0f;
    float y = 0.0f;
    float w = 1.0f;
    bool operator==(const ModelPoint&) const = default;
};

using PointList = CArray<ModelPoint>;

// A point of a figure mapped onto the canvas, in canvas units. A drawing at the window's own
// line keeps each coordinate as a 32-bit float; a view closer than that keeps all of a double.
struct CanvasPoint {
    double x = 0.0;
    double y = 0.0;
    double w = 1.0;
    bool operator==(const CanvasPoint&) const = default;
};

using CanvasList = CArray<CanvasPoint>;
using FlagList = CArray<int>;

// The initial line of a drawing, in canvas units: from (startX, startY) to (endX, endY).
struct Line {
    int startX = 0;
    int startY = 0;
    int endX = 0;
    int endY = 0;
    bool operator==(const Line&) const = default;
};

// A generator model handed over by value: the points and one keep/cut flag per sub-figure.
struct CustomModel {
    PointList points;
    FlagList flags;
    bool operator==(const CustomModel&) const = default;
};

// A 3x3 matrix, row by row. Points are row vectors multiplied from the left: p' = p x M.
struct Matrix3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static Matrix3 Scale(float s) { return {{{s, 0, 0}, {0, s, 0}, {0, 0, 1}}}; }
    static Matrix3 Rotation(float cosA, float sinA) {
        return {{{cosA, sinA, 0}, {-sinA, cosA, 0}, {0, 0, 1}}};
    }
    static Matrix3 Translation(float tx, float ty) { return {{{1, 0, 0}, {0, 1, 0}, {tx, ty, 1}}}; }
};

// p x m, each sum formed in double and stored as a 32-bit float.
inline ModelPoint Transform(ModelPoint p, const Matrix3& m) {
    const double x = p.x, y = p.y, w = p.w;
    return {static_cast<float>(x * m.m[0][0] + y * m.m[1][0] + w * m.m[2][0]),
            static_cast<float>(x * m.m[0][1] + y * m.m[1][1] + w * m.m[2][1]),
            static_cast<float>(x * m.m[0][2] + y * m.m[1][2] + w * m.m[2][2])};
}

// Truncation toward zero into a device coordinate. Values beyond the int range saturate and NaN
// reads as 0, so no conversion is ever undefined.
inline int TruncToDevice(double value) {
    constexpr double lowest = -2147483648.0;
    constexpr double highest = 2147483647.0;
    if (value > lowest && value < highest) {
        return static_cast<int>(value);
    }
    if (value <= lowest) {
        return -2147483647 - 1;
    }
    return value >= highest ? 2147483647 : 0; // NaN fails every comparison
}
