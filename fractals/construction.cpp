#include "fractals/construction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

float AsFloat(double value) {
    constexpr double most = std::numeric_limits<float>::max();
    if (value > most || value < -most) {
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value); // NaN stays NaN
}

namespace {

// The map whose linear part sends (1, 0) to (a, b) and (0, 1) to (c, d), and the origin to
// (tx, ty).
Matrix3 Affine(double a, double b, double c, double d, double tx, double ty) {
    const auto f = [](double v) { return AsFloat(v); };
    return {{{f(a), f(b), 0.0f}, {f(c), f(d), 0.0f}, {f(tx), f(ty), 1.0f}}};
}

} // namespace

Matrix3 SegmentMap(const ModelSegment& base, ModelPoint from, ModelPoint to, bool mirrored) {
    // As complex numbers: z -> from + (z - base.start) x q, with q = (to - from) / (base's
    // direction); mirrored, the difference is first reflected across the base.
    const double bx = static_cast<double>(base.end.x) - base.start.x;
    const double by = static_cast<double>(base.end.y) - base.start.y;
    const double sx = static_cast<double>(to.x) - from.x;
    const double sy = static_cast<double>(to.y) - from.y;
    const double norm = bx * bx + by * by;
    if (!(norm > 0.0)) {
        return Affine(0, 0, 0, 0, from.x, from.y);
    }
    const double qx = (sx * bx + sy * by) / norm;
    const double qy = (sy * bx - sx * by) / norm;
    // Where (1, 0) and (0, 1) go by the linear part.
    double a = qx, b = qy, c = -qy, d = qx;
    if (mirrored) {
        // The reflection across the base's direction u: v -> 2 (v.u) u / |u|^2 - v, then q.
        const double rxx = (bx * bx - by * by) / norm, rxy = 2 * bx * by / norm;
        const double ryx = rxy, ryy = (by * by - bx * bx) / norm;
        a = rxx * qx - rxy * qy;
        b = rxx * qy + rxy * qx;
        c = ryx * qx - ryy * qy;
        d = ryx * qy + ryy * qx;
    }
    const double tx = from.x - (base.start.x * a + base.start.y * c);
    const double ty = from.y - (base.start.x * b + base.start.y * d);
    return Affine(a, b, c, d, tx, ty);
}

LevelPiece SegmentPiece(const ModelSegment& base, ModelPoint from, ModelPoint to, bool mirrored,
                        PiecePart part) {
    return {SegmentMap(base, from, to, mirrored), part, true, {from, to, mirrored}};
}

Matrix3 CellMap(const ModelPoint& origin, double alongX, double alongY, double awayX,
                double awayY) {
    return Affine(alongX, alongY, awayX, awayY, origin.x, origin.y);
}

ModelPoint Carried(const Matrix3& map, ModelPoint p) {
    const double x = p.x, y = p.y;
    return {AsFloat(x * map.m[0][0] + y * map.m[1][0] + map.m[2][0]),
            AsFloat(x * map.m[0][1] + y * map.m[1][1] + map.m[2][1]), 1.0f};
}

bool TurnsOver(const Matrix3& map) {
    return static_cast<double>(map.m[0][0]) * map.m[1][1] -
               static_cast<double>(map.m[0][1]) * map.m[1][0] <
           0.0;
}

bool IsSimilarity(const Matrix3& map) {
    const double a = map.m[0][0], b = map.m[0][1], c = map.m[1][0], d = map.m[1][1];
    // The images of the two axes are as long as each other and at right angles, to a float's
    // rounding.
    const double along = a * a + b * b;
    const double away = c * c + d * d;
    const double tolerance = 1e-5 * std::max(along, away);
    return std::fabs(along - away) <= tolerance && std::fabs(a * c + b * d) <= tolerance;
}

ModelPieces PiecesOf(const Construction& construction) {
    ModelPieces pieces{construction.base, {}, construction.room, construction.curve};
    for (const LevelPiece& piece : construction.pieces) {
        if (piece.part == PiecePart::Replaced && !IsSimilarity(piece.map)) {
            pieces.kept.clear();
            return pieces;
        }
        if (piece.part == PiecePart::Replaced) {
            pieces.kept.push_back({Carried(piece.map, construction.base.start),
                                   Carried(piece.map, construction.base.end),
                                   TurnsOver(piece.map)});
        }
    }
    return pieces;
}

bool IsSelfAffine(const Construction& construction) {
    return std::any_of(construction.pieces.begin(), construction.pieces.end(), [](const auto& p) {
        return p.part == PiecePart::Replaced && !IsSimilarity(p.map);
    });
}

std::optional<double> SelfAffineDimension(const Construction& construction) {
    std::vector<const Matrix3*> maps;
    for (const LevelPiece& piece : construction.pieces) {
        if (piece.part == PiecePart::Replaced) {
            maps.push_back(&piece.map);
        }
    }
    if (maps.empty() || !IsSelfAffine(construction)) {
        return std::nullopt;
    }
    const double sx = maps.front()->m[0][0];
    const double sy = maps.front()->m[1][1];
    for (const Matrix3* m : maps) {
        if (m->m[0][1] != 0.0f || m->m[1][0] != 0.0f || m->m[0][0] != sx || m->m[1][1] != sy) {
            return std::nullopt;
        }
    }
    if (!(sx > 0.0 && sx < 1.0 && sy > 0.0 && sy < 1.0)) {
        return std::nullopt;
    }
    // Lines across the weaker contraction: the pieces' places along it, in steps of its scale of
    // the base.
    const ModelSegment& base = construction.base;
    const double side = std::hypot(static_cast<double>(base.end.x) - base.start.x,
                                   static_cast<double>(base.end.y) - base.start.y);
    const bool weakerAlongY = sy >= sx;
    const double weak = weakerAlongY ? sy : sx;
    const double strong = weakerAlongY ? sx : sy;
    std::vector<long long> lines;
    for (const Matrix3* m : maps) {
        lines.push_back(std::llround((weakerAlongY ? m->m[2][1] : m->m[2][0]) / (side * weak)));
    }
    std::sort(lines.begin(), lines.end());
    const auto k = static_cast<double>(std::unique(lines.begin(), lines.end()) - lines.begin());
    const auto n = static_cast<double>(maps.size());
    // A factor a float's rounding from 1/m is taken for 1/m: a grid's cells are.
    const auto inverse = [](double scale) {
        const double m = 1.0 / scale;
        return std::fabs(m - std::round(m)) < 1e-4 * m ? std::round(m) : m;
    };
    return std::log(k) / std::log(inverse(weak)) + std::log(n / k) / std::log(inverse(strong));
}

double AreaShare(const Construction& construction) {
    double share = 0.0;
    for (const LevelPiece& piece : construction.pieces) {
        if (piece.part == PiecePart::Replaced) {
            const Matrix3& m = piece.map;
            share += std::fabs(static_cast<double>(m.m[0][0]) * m.m[1][1] -
                               static_cast<double>(m.m[0][1]) * m.m[1][0]);
        }
    }
    return share;
}

double LargestPieceRatio(const Construction& construction) {
    return LargestPieceRatio(PiecesOf(construction));
}
