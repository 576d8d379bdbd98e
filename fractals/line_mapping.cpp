#include "fractals/line_mapping.h"

#include <algorithm>
#include <bit>
#include <cstddef>

CanvasPoint LineMapping::ByMatrices(ModelPoint p) const {
    const auto f = [](double v) { return static_cast<float>(v); };
    const ModelPoint q = Transform(
        Transform(Transform(p, Matrix3::Scale(f(scale))), Matrix3::Rotation(f(cosA), f(sinA))),
        Matrix3::Translation(f(tx), f(ty)));
    return {q.x, q.y, q.w};
}

std::optional<LineMapping> LineMapper::Onto(const PointList& points, double x1, double y1,
                                            double x2, double y2, int baseEnd,
                                            double angleCorrection, bool precise) {
    const auto stored = [precise](double value) {
        return precise ? value : static_cast<double>(static_cast<float>(value));
    };
    if (baseEnd < 0 || baseEnd >= points.GetSize()) {
        return std::nullopt;
    }
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double lineLength = std::sqrt(dx * dx + dy * dy);

    const ModelPoint& p = points[0];
    const ModelPoint& q = points[baseEnd];
    if (!(p == cachedBaseStart && q == cachedBaseEnd)) {
        const double bx = static_cast<double>(q.x) - p.x;
        const double by = static_cast<double>(q.y) - p.y;
        cachedBaseLength = std::sqrt(bx * bx + by * by);
        cachedBaseStart = p;
        cachedBaseEnd = q;
    }
    const double scale = stored(std::fabs(lineLength / std::fabs(cachedBaseLength)));
    if (!std::isfinite(scale)) {
        return std::nullopt;
    }
    if (precise) {
        const PreciseTurn turn = PreciseTurnOf(dx, dy, angleCorrection);
        return LineMapping{scale, turn.cosA, turn.sinA, x1, y1, true};
    }
    // The turn depends on the slope, which way the line runs and the correction alone; a
    // kind's lines run along a few directions, so the turns found last are kept.
    LineTurn turn;
    if (dx != 0.0) {
        const double slope = dy / dx;
        const auto slopeBits = std::bit_cast<std::uint64_t>(slope);
        KnownTurn& known =
            knownTurns[(slopeBits ^ (slopeBits >> 29) ^ (slopeBits >> 51)) % knownTurns.size()];
        if (known.valid && known.slopeBits == slopeBits && known.leftward == (dx < 0.0) &&
            known.correction == angleCorrection) {
            turn = known.turn;
        } else {
            turn = TurnOf(dx, dy, angleCorrection);
            known = {true, slopeBits, dx < 0.0, angleCorrection, turn};
        }
    } else {
        turn = TurnOf(dx, dy, angleCorrection);
    }
    return LineMapping{scale, turn.cosA, turn.sinA, stored(x1), stored(y1)};
}

namespace {

static_assert(offsetof(ModelPoint, y) == offsetof(ModelPoint, x) + sizeof(float),
              "a model point's y follows its x");

// The mapping of one model point, x and y side by side.
template <bool kPrecise>
[[gnu::always_inline]] inline vec::Doubles
MapPair(const ModelPoint& point, vec::Doubles flipY, vec::Doubles scale, vec::Doubles cosSin,
        vec::Doubles sinCos, vec::Doubles move, vec::Doubles& unordered) {
    const auto store = [](vec::Doubles value) { return kPrecise ? value : vec::AsFloats(value); };
    const vec::Doubles negateX = vec::XY(-0.0, 0.0);
    // x and y read together, through the vector type that may alias any object and lie at any
    // address.
    const vec::Doubles xy = vec::Xor(vec::LoadTwoFloats(&point.x), flipY);
    const vec::Doubles w = vec::Both(static_cast<double>(point.w));
    // x * 0, y * 0 and w * 0 are NaN exactly where x, y or w is not finite.
    unordered =
        vec::Or(unordered, vec::Unordered(vec::Mul(xy, vec::Zero()), vec::Mul(w, vec::Zero())));
    const vec::Doubles scaled = store(vec::Mul(xy, scale));
    const vec::Doubles a = vec::Mul(vec::Xs(scaled, scaled), cosSin);
    const vec::Doubles b = vec::Mul(vec::Ys(scaled, scaled), sinCos);
    const vec::Doubles turned = store(vec::Add(a, vec::Xor(b, negateX)));
    return store(vec::Add(turned, vec::Mul(w, move)));
}

// MapModel's mapping of every point, x and y side by side; nothing, having mapped nothing that
// counts, for a model with a point that is not finite.
template <bool kPrecise>
std::optional<MappedExtent> MapSideBySide(const LineMapping& m, const ModelPoint* from, int n,
                                          bool mirrorY, CanvasPoint* to) {
    // The same operations as LineMapping::ApplyStored and ApplyPrecise, in the same order, on x
    // and y side by side: x * c - y * n is formed as x * c + -(y * n), which is the same number.
    // The extent's min and max pick as std::min and std::max do. A model with a point that is
    // not finite goes through the point by point mapping instead.
    const vec::Doubles scale = vec::Both(m.scale);
    const vec::Doubles cosSin = vec::XY(m.cosA, m.sinA);
    const vec::Doubles sinCos = vec::XY(m.sinA, m.cosA);
    const vec::Doubles flipY = vec::XY(0.0, mirrorY ? -0.0 : 0.0);
    const vec::Doubles move = vec::XY(m.tx, m.ty);
    vec::Doubles unordered = vec::Zero();
    const auto mapOne = [&](int i) {
        const vec::Doubles mapped =
            MapPair<kPrecise>(from[i], flipY, scale, cosSin, sinCos, move, unordered);
        vec::StoreX(&to[i].x, mapped);
        vec::StoreY(&to[i].y, mapped);
        to[i].w = static_cast<double>(from[i].w);
        return mapped;
    };
    vec::Doubles low = mapOne(0);
    vec::Doubles high = low;
    for (int i = 1; i < n; ++i) {
        const vec::Doubles mapped = mapOne(i);
        low = vec::Min(mapped, low);
        high = vec::Max(mapped, high);
    }
    if (vec::SignBits(unordered) != 0) {
        return std::nullopt;
    }
    const vec::Doubles extent = vec::Sub(high, low);
    return MappedExtent{vec::X(extent), vec::Y(extent)};
}

// The mapping point by point, for a model with a point that is not finite. One loop for each kind
// of mapping, so that the loop does not ask which at every point. Each point is stored field by
// field: copied whole, it went through memory in halves and was read back at once, which the
// processor cannot forward and waits for.
template <typename Apply>
MappedExtent MapPointByPoint(const Apply& apply, const ModelPoint* from, int n, bool mirrorY,
                             CanvasPoint* to) {
    double left = 0, right = 0, bottom = 0, top = 0;
    for (int i = 0; i < n; ++i) {
        ModelPoint point = from[i];
        if (mirrorY) {
            point.y = -point.y;
        }
        const CanvasPoint mapped = apply(point);
        to[i].x = mapped.x;
        to[i].y = mapped.y;
        to[i].w = mapped.w;
        if (i == 0) {
            left = right = mapped.x;
            bottom = top = mapped.y;
        } else {
            left = std::min(left, mapped.x);
            right = std::max(right, mapped.x);
            bottom = std::min(bottom, mapped.y);
            top = std::max(top, mapped.y);
        }
    }
    return {right - left, top - bottom};
}

} // namespace

MappedExtent MapModel(const LineMapping& m, const ModelPoint* from, int count, bool mirrorY,
                      CanvasPoint* to) {
    const std::optional<MappedExtent> sideBySide =
        m.precise ? MapSideBySide<true>(m, from, count, mirrorY, to)
                  : MapSideBySide<false>(m, from, count, mirrorY, to);
    if (sideBySide) {
        return *sideBySide;
    }
    if (m.precise) {
        return MapPointByPoint([&m](ModelPoint p) { return m.ApplyPrecise(p); }, from, count,
                               mirrorY, to);
    }
    return MapPointByPoint([&m](ModelPoint p) { return m.ApplyStored(p); }, from, count, mirrorY,
                           to);
}
