#include "fractals/line_turn.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kHalfPi = 1.57079632675;
// How far the trigonometric and the algebraic forms may lie apart, absolutely: the rounding of
// the angle (half an ulp of a number below 5), a few ulps of atan, cos, sin and sqrt.
constexpr double kSlack = 1.0e-14;

// Whether value lies within kSlack of a point where rounding to float changes. Within a binade
// of normal floats those points are the doubles whose 29 bits below a float's precision read
// exactly one half; zero is exact, and values too small for a normal float count as near.
bool NearFloatBoundary(double value) {
    if (value == 0.0) {
        return false;
    }
    const double size = std::fabs(value);
    if (!(size >= 0x1p-126 && size < 0x1p127)) {
        return true;
    }
    const auto bits = std::bit_cast<std::uint64_t>(size);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 28;
    const std::uint64_t low = bits & ((kHalf << 1) - 1);
    const double ulp =
        std::bit_cast<double>(static_cast<std::uint64_t>(exponent - 52 + 1023) << 52);
    const double distance = static_cast<double>(low > kHalf ? low - kHalf : kHalf - low) * ulp;
    return distance <= kSlack;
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

PreciseTurn PreciseTurnOf(double dx, double dy, double angleCorrection) {
    const double t = dx != 0.0 ? dy / dx : 0.0;
    if (dx == 0.0 || !std::isfinite(t) || std::fabs(t) > 1.0e100) {
        double angle = dx != 0.0 ? std::atan(t) : (dy < 0.0 ? -kHalfPi : kHalfPi);
        if (dx < 0.0) {
            angle += angleCorrection;
        }
        return {std::cos(angle), std::sin(angle)};
    }
    double c = 1.0 / std::sqrt(1.0 + t * t);
    double s = t * c;
    if (dx < 0.0 && angleCorrection != 0.0) {
        Angle turn{};
        if (!KnownCorrection(angleCorrection, turn)) {
            turn = {std::cos(angleCorrection), std::sin(angleCorrection)};
        }
        const double turnedC = c * turn.cos - s * turn.sin;
        const double turnedS = s * turn.cos + c * turn.sin;
        c = turnedC;
        s = turnedS;
    }
    return {c, s};
}
