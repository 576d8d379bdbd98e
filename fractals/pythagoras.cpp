#include "pythagoras.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void PythagorasTreeFractal::LoadDefaultModel() {
    constexpr std::array<ModelPoint, 8> kModel = {ModelPoint{0, 0, 1}, {50, 0, 1},  {50, 50, 1},
                                                  {0, 50, 1},          {25, 75, 1}, {50, 50, 1},
                                                  {0, 50, 1},          {0, 0, 1}};
    for (const ModelPoint& p : kModel) {
        points.Add(p);
    }
    flags.SetAtGrow(0, 1);
    flags.SetAtGrow(1, 1);
    xOffset = 0.0f;
    yOffset = 0.0f;
}

// The branches stand on points 3 to 4 and 4 to 5.
ModelPieces PythagorasTreeFractal::PiecesOf(const CustomModel& model) {
    const auto at = [&model](int k) { return ModelPointAt(model, k); };
    ModelPieces result{{at(0), at(1)}, {}, 2};
    if (PieceKept(model, 0)) {
        result.kept.push_back({at(3), at(4)});
    }
    if (PieceKept(model, 1)) {
        result.kept.push_back({at(4), at(5)});
    }
    return result;
}

void PythagorasTreeFractal::DrawLevel(double x1, double y1, double x2, double y2,
                                      double angleCorrection, int level, int depth) {
    // A figure smaller than a pixel is drawn and grows no further branches; points 3, 4 and 5
    // carry the branches.
    const auto drawLevel = [&] { return !DrawEveryLevel() && mappedPoints.GetSize() >= 6; };
    const StepLayout layout{.baseEnd = 1, .angleCorrection = angleCorrection};
    Step(x1, y1, x2, y2, level, depth, layout, drawLevel, [&] {
        const CanvasPoint p3 = mappedPoints[3], p4 = mappedPoints[4], p5 = mappedPoints[5];
        // Branches of a few pixels and everything on them are laid out from their parents.
        const bool smallBranches =
            SubFiguresBelow(kSmallBranch) && points.GetSize() <= kMostBranchPoints;
        const auto branch = [&](const CanvasPoint& start, const CanvasPoint& end) {
            if (smallBranches) {
                DrawSmallBranch(start.x, start.y, end.x, end.y, level + 1, depth);
            } else {
                DrawLevel(start.x, start.y, end.x, end.y, kSubLineCorrection, level + 1, depth);
            }
        };
        if (Flag(0) != 0) {
            branch(p3, p4);
        }
        if (Flag(1) != 0) {
            branch(p4, p5);
        }
    });
}

void PythagorasTreeFractal::DrawSmallBranch(double x1, double y1, double x2, double y2, int level,
                                            int depth) {
    // What DrawLevel does with a branch, with the model laid onto the line as its step would lay
    // it: scaled by the line over the base and turned by the line's angle, which for a branch
    // (laid with the correction of sub-lines) is the direction from start to end. It is worked
    // out at once in doubles, each point then stored as the drawing stores it, without the
    // step's intermediate roundings: a point moves by far less than a thousandth of a pixel, so
    // only a point that close to a pixel's edge can land in the pixel beside.
    if (!budget.TakeStep(x1, y1, x2, y2, level)) {
        return;
    }
    const int n = points.GetSize();
    const double alongX = (x2 - x1) / baseLength;
    const double alongY = (y2 - y1) / baseLength;
    double xs[kMostBranchPoints];
    double ys[kMostBranchPoints];
    CPoint device[kMostBranchPoints];
#if defined(__SSE2__)
    // x and y side by side: (x * alongX - y * alongY, x * alongY + y * alongX) + w * start; then
    // the device pixel, as ToDevice finds it.
    const __m128d along = _mm_set_pd(alongY, alongX);
    const __m128d across = _mm_set_pd(alongX, -alongY);
    const __m128d origin = _mm_set_pd(y1, x1);
    const __m128d turn = _mm_set_pd(-1.0, 1.0);
    const __m128d shift = _mm_set_pd(static_cast<double>(height), static_cast<double>(xOffset));
    const __m128d lift = _mm_set_pd(static_cast<double>(yOffset), 0.0);
    const __m128d safe = _mm_set1_pd(1073741824.0); // 2^30
    const __m128d sign = _mm_set1_pd(-0.0);
    __m128d low = _mm_setzero_pd();
    __m128d high = _mm_setzero_pd();
    for (int i = 0; i < n; ++i) {
        const int earlier = repeatOf[static_cast<std::size_t>(i)];
        if (earlier >= 0) {
            xs[i] = xs[earlier];
            ys[i] = ys[earlier];
            device[i] = device[earlier];
            continue;
        }
        const ModelPoint& p = points[i];
        __m128d xy = _mm_add_pd(
            _mm_add_pd(_mm_mul_pd(_mm_set1_pd(p.x), along), _mm_mul_pd(_mm_set1_pd(p.y), across)),
            _mm_mul_pd(_mm_set1_pd(static_cast<double>(p.w)), origin));
        if (!precise) {
            xy = _mm_cvtps_pd(_mm_cvtpd_ps(xy));
        }
        _mm_storel_pd(&xs[i], xy);
        _mm_storeh_pd(&ys[i], xy);
        low = i == 0 ? xy : _mm_min_pd(xy, low);
        high = i == 0 ? xy : _mm_max_pd(xy, high);
        const __m128d pixel = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(xy, turn), shift), lift);
        if (_mm_movemask_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, pixel), safe)) == 3) [[likely]] {
            const __m128i whole = _mm_cvttpd_epi32(pixel);
            device[i] = {_mm_cvtsi128_si32(whole), _mm_cvtsi128_si32(_mm_srli_si128(whole, 4))};
        } else {
            device[i] = ToDevice(xs[i], ys[i]);
        }
    }
    const __m128d extent = _mm_sub_pd(high, low);
    const double extentX = _mm_cvtsd_f64(extent);
    const double extentY = _mm_cvtsd_f64(_mm_unpackhi_pd(extent, extent));
#else
    double left = 0, right = 0, bottom = 0, top = 0;
    for (int i = 0; i < n; ++i) {
        const ModelPoint& p = points[i];
        xs[i] = Stored(p.x * alongX - p.y * alongY + p.w * x1);
        ys[i] = Stored(p.x * alongY + p.y * alongX + p.w * y1);
        device[i] = ToDevice(xs[i], ys[i]);
        left = i == 0 ? xs[i] : std::min(left, xs[i]);
        right = i == 0 ? xs[i] : std::max(right, xs[i]);
        bottom = i == 0 ? ys[i] : std::min(bottom, ys[i]);
        top = i == 0 ? ys[i] : std::max(top, ys[i]);
    }
    const double extentX = right - left;
    const double extentY = top - bottom;
#endif
    // A figure smaller than a pixel is drawn as its pixels and grows no further branches.
    const bool tiny = budget.IsTiny(Stored(extentX), Stored(extentY));
    if (budget.HasRoom()) {
        if (tiny) {
            PlotDeviceEdgeStarts(device, n);
        } else {
            DrawDevicePolyline(device, n);
        }
    }
    if (tiny || n < 6 || level >= depth || !CanvasAllows(xs[0], ys[0])) {
        return;
    }
    if (Flag(0) != 0) {
        DrawSmallBranch(xs[3], ys[3], xs[4], ys[4], level + 1, depth);
    }
    if (Flag(1) != 0) {
        DrawSmallBranch(xs[4], ys[4], xs[5], ys[5], level + 1, depth);
    }
}

void PythagorasTreeFractal::Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level,
                                 int depth) {
    BeginDrawing(pDC, 1, SubLineRatio(), false);
    baseLength = points.GetSize() < 2 ? 0.0
                                      : std::hypot(static_cast<double>(points[1].x) - points[0].x,
                                                   static_cast<double>(points[1].y) - points[0].y);
    // A model point with the very bits of an earlier one lands where that one does.
    for (int i = 0; i < kMostBranchPoints; ++i) {
        repeatOf[static_cast<std::size_t>(i)] = -1;
        for (int j = 0; j < i && i < points.GetSize(); ++j) {
            if (std::memcmp(&points[i], &points[j], sizeof(ModelPoint)) == 0) {
                repeatOf[static_cast<std::size_t>(i)] = j;
                break;
            }
        }
    }
    DrawLevel(x1, y1, x2, y2, 0.0, level, depth);
}

double PythagorasTreeFractal::SubLineRatio() const {
    return std::max(Flag(0) != 0 ? SpanOverBase(3, 4, 1) : 0.0,
                    Flag(1) != 0 ? SpanOverBase(4, 5, 1) : 0.0);
}
