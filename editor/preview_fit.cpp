/*
 * Works out how model coordinates map to form pixels in the two preview boxes. For a kind that
 * does not fit its model, FitPreview hands back the layout row's fixed numbers. Otherwise it
 * gathers the points that the box will show, and FitInto turns their bounds into one scale and an
 * origin. DrawPreviews places both the figures and the markers by these fits, so the two agree.
 */
#include "editor/preview_fit.h"

#include "editor/editor_kinds.h"
#include "editor/preview_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The bounds of the points with the base, and the scale and place that fit them into the box.
PreviewFit FitInto(const std::vector<QPointF>& points, const CRect& box, double largestScale) {
    // Starting from the base keeps it in view and makes the width at least 100, so the division by
    // it below cannot be by zero. Points with an infinite or NaN coordinate are left out of the
    // bounds.
    double left = 0.0, right = 100.0, bottom = 0.0, top = 0.0;
    for (const QPointF& p : points) {
        if (std::isfinite(p.x()) && std::isfinite(p.y())) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            bottom = std::min(bottom, p.y());
            top = std::max(top, p.y());
        }
    }
    const double width = box.right - box.left;
    const double height = box.bottom - box.top;
    double scale = largestScale;
    scale = std::min(scale, width / (right - left));
    // A flat model has no height to divide by, and its width alone sets the scale.
    if (top > bottom) {
        scale = std::min(scale, height / (top - bottom));
    }
    // What is left over across the line is shared out evenly.
    const double spareX = width - (right - left) * scale;
    // For x from -50 to 150 in a box 165 wide starting at 25, the scale is at most 0.825. At that
    // scale nothing is spare, and the origin lands at 25 + 50 * 0.825 = 66.25.
    const double originX = box.left + spareX / 2.0 - left * scale;
    return {scale, originX, box.bottom + bottom * scale};
}

} // namespace

std::vector<QPointF> LevelOnePoints(const Construction& level, const CustomModel& model) {
    std::vector<QPointF> result;
    const int n = model.points.GetSize();
    for (const LevelPiece& piece : level.pieces) {
        if (piece.part == PiecePart::Static) {
            result.emplace_back(piece.segment.start.x, piece.segment.start.y);
            result.emplace_back(piece.segment.end.x, piece.segment.end.y);
            continue;
        }
        // A piece that is not laid on a segment carries its own map, which places each model point
        // directly.
        if (!piece.onSegment) {
            for (int k = 0; k < n; ++k) {
                const ModelPoint p = Carried(piece.map, model.points[k]);
                result.emplace_back(p.x, p.y);
            }
            continue;
        }
        // The base (0, 0) to (100, 0) laid on the segment from its start to its end, mirrored
        // across it where the piece is.
        const QPointF from(piece.segment.start.x, piece.segment.start.y);
        const QPointF to(piece.segment.end.x, piece.segment.end.y);
        // One model unit along the segment, and the same length turned a quarter to its left, so
        // the copy keeps the model's shape. On a segment from (0, 0) to (0, 50), the point (50,
        // 20) lands at (-10, 25), or at (10, 25) when mirrored.
        const QPointF along = (to - from) / 100.0;
        const QPointF across(-along.y(), along.x());
        for (int k = 0; k < n; ++k) {
            const double x = model.points[k].x;
            const double y = piece.segment.mirrored ? -model.points[k].y : model.points[k].y;
            result.push_back(from + along * x + across * y);
        }
    }
    return result;
}

PreviewFit FitPreview(const EditorKind& kind, const CustomModel& model, int depth) {
    const CRect& box = depth == 0 ? kDepthZeroBox : kDepthOneBox;
    if (!kind.fitsModel) {
        return {kind.markerScale,
                depth == 0 ? static_cast<double>(kind.markerOriginX) : kind.previewOrigin[1],
                static_cast<double>(kPreviewBaseY)};
    }
    std::vector<QPointF> points;
    if (depth == 0) {
        for (int i = 0; i < model.points.GetSize(); ++i) {
            points.emplace_back(model.points[i].x, model.points[i].y);
        }
    } else {
        // Only depth 1 needs the model's level. Depth 0 reads just the points, which lets
        // DrawPointMarkers pass a model with no flags copied.
        points = LevelOnePoints(kind.kind->levelOf(model), model);
    }
    return FitInto(points, box, kind.markerScale);
}
