#include "line_turn.h"

#include "fractal_generator.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kHalfPi = 1.57079632675;
// How far the trigonometric and the algebraic forms may lie apart, absolutely: the rounding of
// the angle (half an ulp of a number below 5), a few ulps of atan, cos, sin and sqrt.
constexpr double kSlack = 1.0e-14;

// Whether value lies within kSlack of a point where rounding to float changes.
bool NearFloatBoundary(double value) {
    const float nearest = static_cast<float>(value);
    const double below = std::nextafter(nearest, -std::numeric_limits<float>::infinity());
    const double above = std::nextafter(nearest, std::numeric_limits<float>::infinity());
    return std::fabs(value - (below + nearest) / 2) <= kSlack ||
           std::fabs(value - (above + nearest) / 2) <= kSlack;
}

struct Angle {
    double cos, sin;
};

// The cosine and sine of the corrections the kinds use, found once.
bool KnownCorrection(double correction, Angle& angle) {
    static const Angle half{std::cos(kSubLineCorrection), std::sin(kSubLineCorrection)};
    static const Angle single{std::cos(kSubLineCorrectionFloat), std::sin(kSubLineCorrectionFloat)};
    if (correction == kSubLineCorrection) {
        angle = half;
        return true;
    }
    if (correction == kSubLineCorrectionFloat) {
        angle = single;
        return true;
    }
    return false;
}

} // namespace

LineTurn TurnByTrigonometry(double dx, double dy, double angleCorrection) {
    double angle = 0.0;
    if (dx != 0.0) {
        angle = std::atan(dy / dx);
    } else {
        angle = dy < 0.0 ? -kHalfPi : kHalfPi;
    }
    if (dx < 0.0) {
        angle += angleCorrection;
    }
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

LineTurn TurnOf(double dx, double dy, double angleCorrection) {
    if (dx == 0.0) {
        static const LineTurn up = TurnByTrigonometry(0.0, 1.0, 0.0);
        static const LineTurn down = TurnByTrigonometry(0.0, -1.0, 0.0);
        return dy < 0.0 ? down : up;
    }
    const double t = dy / dx;
    if (!std::isfinite(t) || std::fabs(t) > 1.0e100) {
        return TurnByTrigonometry(dx, dy, angleCorrection);
    }
    double c = 1.0 / std::sqrt(1.0 + t * t);
    double s = t * c;
    if (dx < 0.0 && angleCorrection != 0.0) {
        Angle turn{};
        if (!KnownCorrection(angleCorrection, turn)) {
            return TurnByTrigonometry(dx, dy, angleCorrection);
        }
        const double turnedC = c * turn.cos - s * turn.sin;
        const double turnedS = s * turn.cos + c * turn.sin;
        c = turnedC;
        s = turnedS;
    }
    if (NearFloatBoundary(c) || NearFloatBoundary(s)) {
        return TurnByTrigonometry(dx, dy, angleCorrection);
    }
    return {static_cast<float>(c), static_cast<float>(s)};
}
