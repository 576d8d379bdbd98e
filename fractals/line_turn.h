// The rotation that lays a model's base along a line, as 32-bit floats: the cosine and sine of
// the line's angle, atan(dy / dx) (or a quarter turn of 1.57079632675 either way for a vertical
// line), with angleCorrection added when the line runs right to left.
#pragma once

// The angle correction that sub-lines of a step are laid with, and its single-precision form.
constexpr double kSubLineCorrection = 3.1415926535;
constexpr double kSubLineCorrectionFloat = static_cast<double>(3.1415927f);

struct LineTurn {
    float cosA = 1.0f;
    float sinA = 0.0f;
    bool operator==(const LineTurn&) const = default;
};

// Computed without trigonometry: cos(atan t) = 1 / sqrt(1 + t^2) and sin(atan t) = t cos(atan t),
// turned further by the correction's own cosine and sine. Where the result lies so close to the
// middle between two floats that the few ulps this form and the trigonometric one may differ by
// could round them apart, it falls back to the trigonometric form, so the floats are always
// those of TurnByTrigonometry.
LineTurn TurnOf(double dx, double dy, double angleCorrection);

// The same with atan, cos and sin, step by step: the reference.
LineTurn TurnByTrigonometry(double dx, double dy, double angleCorrection);

// The rotation in double precision, for views closer than a float can resolve: the same angle,
// atan(dy / dx) plus the correction for a line running right to left, without rounding.
struct PreciseTurn {
    double cosA = 1.0;
    double sinA = 0.0;
};
PreciseTurn PreciseTurnOf(double dx, double dy, double angleCorrection);
