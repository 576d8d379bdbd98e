#include "fractals/construction_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The largest factor by which the frame's linear part stretches a length: its largest
// singular value.
double Stretch(double a, double b, double c, double d) {
    const double p = a * a + b * b + c * c + d * d;
    const double q = a * d - b * c;
    const double root = std::sqrt(std::max(0.0, p * p / 4.0 - q * q));
    return std::sqrt(p / 2.0 + root);
}

double Stretch(const Matrix3& m) {
    return Stretch(m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1]);
}

double BaseLength(const ModelSegment& base) {
    return std::hypot(static_cast<double>(base.end.x) - base.start.x,
                      static_cast<double>(base.end.y) - base.start.y);
}

// The farthest any point of the shapes lies from the base's start once carried by the map.
double FarthestOf(const std::vector<LevelShape>& shapes, const Matrix3& map,
                  const ModelPoint& from) {
    double farthest = 0.0;
    for (const LevelShape& shape : shapes) {
        for (const ModelPoint& p : shape.points) {
            const ModelPoint q = Carried(map, p);
            farthest = std::max(farthest, std::hypot(static_cast<double>(q.x) - from.x,
                                                     static_cast<double>(q.y) - from.y));
        }
    }
    return farthest;
}

} // namespace

ConstructionDrawing::Frame ConstructionDrawing::Frame::After(const Matrix3& m) const {
    // p x M, then this frame: the rows of M carried by the frame's linear part.
    const auto row = [&](int r) {
        return std::pair{m.m[r][0] * a + m.m[r][1] * c, m.m[r][0] * b + m.m[r][1] * d};
    };
    const auto [a1, b1] = row(0);
    const auto [c1, d1] = row(1);
    return {a1, b1, c1, d1, m.m[2][0] * a + m.m[2][1] * c + tx, m.m[2][0] * b + m.m[2][1] * d + ty};
}

ConstructionDrawing::Frame ConstructionDrawing::FrameOnto(const Construction& construction,
                                                          double x1, double y1, double x2,
                                                          double y2) {
    if (construction.leftwardTopAway && x2 < x1) {
        return Onto(construction.base, x1, y1, x1 - (x2 - x1), y1 - (y2 - y1));
    }
    return Onto(construction.base, x1, y1, x2, y2);
}

ConstructionDrawing::Frame ConstructionDrawing::Onto(const ModelSegment& base, double x1, double y1,
                                                     double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double bx = static_cast<double>(base.end.x) - base.start.x;
    const double by = static_cast<double>(base.end.y) - base.start.y;
    const double norm = bx * bx + by * by;
    if (!(norm > 0.0)) {
        return {0, 0, 0, 0, x1, y1};
    }
    // z -> (x1, y1) + (z - base.start) q, with q = (dx, dy) / (bx, by) as complex numbers.
    const double qx = (dx * bx + dy * by) / norm;
    const double qy = (dy * bx - dx * by) / norm;
    Frame frame{qx, qy, -qy, qx, 0.0, 0.0};
    const CanvasPoint start = frame.Of(base.start);
    frame.tx = x1 - start.x;
    frame.ty = y1 - start.y;
    return frame;
}

void ConstructionDrawing::Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level,
                               int depth) {
    const Construction& c = construction;
    double ratio = 0.0;
    bool anyStatic = false;
    for (const LevelPiece& piece : c.pieces) {
        if (piece.part == PiecePart::Replaced) {
            ratio = std::max(ratio, Stretch(piece.map));
        }
        anyStatic = anyStatic || piece.part == PiecePart::Static;
    }
    const bool rises = c.rise != 0.0;
    BeginDrawing(pDC, 1, ratio, rises);
    levelsShown = c.everyLevel || anyStatic;
    // How far a step's subtree reaches from its base's start, in lengths of its base: its
    // figure and marks, and those of everything below, each level at most `ratio` of the last.
    baseLength = BaseLength(c.base);
    replacedPieces = static_cast<int>(
        std::count_if(c.pieces.begin(), c.pieces.end(),
                      [](const LevelPiece& piece) { return piece.part == PiecePart::Replaced; }));
    // The base laid onto itself mirrored: the reflection across it.
    mirrorAcrossBase = SegmentMap(c.base, c.base.start, c.base.end, true);
    farthest = FarthestOf(c.figure, Matrix3{}, c.base.start);
    for (const LevelPiece& piece : c.pieces) {
        if (piece.part == PiecePart::Static) {
            farthest = std::max(farthest, FarthestOf(c.mark, piece.map, c.base.start));
        }
    }
    farthest = baseLength > 0.0 ? farthest / baseLength : std::numeric_limits<double>::infinity();
    const double reach = ratio < 1.0 && std::isfinite(farthest)
                             ? std::max(farthest, 1.0) / (1.0 - ratio)
                             : std::numeric_limits<double>::infinity();
    const CanvasBox visible = dc != nullptr ? Canvas().CanvasOf(dc->GetClipBox()) : CanvasBox{};
    budget.SetVisible(visible, reach, !rises);

    const Frame top = FrameOnto(c, x1, y1, x2, y2);
    if (c.start.empty()) {
        DrawStep(top, level, depth);
    } else {
        const int count = static_cast<int>(c.start.size());
        for (int k = 0; k < count; ++k) {
            const ChildPlace side(*this, k, count);
            DrawStep(Next(top, c.start[static_cast<std::size_t>(k)]), level, depth);
        }
    }
    DrawGatheredPixels();
}

void ConstructionDrawing::DrawStep(Frame frame, int level, int depth) {
    const Construction& c = construction;
    if (c.rise != 0.0) {
        frame.ty = Stored(frame.ty + (c.riseGrows ? c.rise * level : c.rise));
    }
    // The base's ends as the drawing stores them: a kind's steps run on such lines.
    const CanvasPoint laidStart = frame.Of(c.base.start);
    const CanvasPoint laidEnd = frame.Of(c.base.end);
    const CanvasPoint start{Stored(laidStart.x), Stored(laidStart.y), 1.0};
    const CanvasPoint end{Stored(laidEnd.x), Stored(laidEnd.y), 1.0};
    const double length = Stretch(frame.a, frame.b, frame.c, frame.d) * baseLength;
    if (!budget.TakeStep(start.x, start.y, start.x + length, start.y, level)) {
        return;
    }
    UseInk();
    const bool atDepth = level >= depth;
    // Above the depth a figure under a pixel holds all that grows on it: it is drawn as its
    // pixels.
    const bool tiny = ShapesTiny(c.figure, frame);
    if (c.everyLevel || atDepth || tiny) {
        DrawShapes(c.figure, frame, level, tiny);
    }
    if (atDepth || (c.canvasRule && !CanvasAllows(start.x, start.y))) {
        return;
    }
    // Levels that rise above the one they came from stop only where what grows on them stays
    // within one pixel (or, for bars, one column), and so draws nothing more; any other figure
    // once it is under a pixel.
    if (budget.Bounded() && c.rise != 0.0) {
        const double spreadX = std::fabs(end.x - start.x) * budget.Reach();
        const double spreadY = std::fabs(end.y - start.y) * budget.Reach();
        if (std::isfinite(spreadX) && std::isfinite(spreadY)) {
            const bool bars = !c.figure.empty() && c.figure.front().kind == ShapeKind::Bar;
            const CPoint low = ToDevice(start.x - spreadX, start.y - spreadY);
            const CPoint high = ToDevice(start.x + spreadX, start.y + spreadY);
            if (bars ? low.x == high.x : low == high) {
                return;
            }
        }
    } else if (tiny) {
        return;
    }
    int index = 0;
    for (const LevelPiece& piece : c.pieces) {
        const Frame next = Next(frame, piece);
        if (piece.part == PiecePart::Static) {
            DrawShapes(c.mark, next, level, ShapesTiny(c.mark, next));
            continue;
        }
        const ChildPlace child(*this, index++, replacedPieces, piece.reversed);
        DrawStep(next, level + 1, depth);
    }
}

ConstructionDrawing::Frame ConstructionDrawing::Next(const Frame& frame,
                                                     const LevelPiece& piece) const {
    const Matrix3& map = piece.map;
    if (!piece.onSegment) {
        return frame.After(map);
    }
    // A piece laid onto a segment of the model is laid onto its line as the step's own figure
    // is: from the segment's ends, as the drawing stores them, the same way round as the map
    // turns it.
    const ModelSegment& base = construction.base;
    const CanvasPoint from = frame.Of(piece.segment.start);
    const CanvasPoint to = frame.Of(piece.segment.end);
    const double fx = Stored(from.x), fy = Stored(from.y);
    Frame next = Onto(base, fx, fy, Stored(to.x), Stored(to.y));
    const bool turned = (frame.a * frame.d - frame.b * frame.c < 0.0) != TurnsOver(map);
    // Mirrored across its base where it turns the plane over.
    return turned ? next.After(mirrorAcrossBase) : next;
}

void ConstructionDrawing::Lay(const LevelShape& shape, const Frame& frame) {
    laid.SetSize(static_cast<int>(shape.points.size()));
    for (int i = 0; i < laid.GetSize(); ++i) {
        const CanvasPoint p = frame.Of(shape.points[static_cast<std::size_t>(i)]);
        laid[i] = {Stored(p.x), Stored(p.y), 1.0};
    }
}

bool ConstructionDrawing::ShapesTiny(const std::vector<LevelShape>& shapes,
                                     const Frame& frame) const {
    if (!budget.Bounded()) {
        return false;
    }
    double left = std::numeric_limits<double>::infinity(), right = -left;
    double bottom = left, top = -left;
    for (const LevelShape& shape : shapes) {
        if (shape.kind == ShapeKind::Bar) {
            return false; // a bar is as thick as its level, however narrow
        }
        for (const ModelPoint& p : shape.points) {
            const CanvasPoint q = frame.Of(p);
            left = std::min(left, q.x);
            right = std::max(right, q.x);
            bottom = std::min(bottom, q.y);
            top = std::max(top, q.y);
        }
    }
    return budget.IsTiny(Stored(right - left), Stored(top - bottom));
}

void ConstructionDrawing::DrawShapes(const std::vector<LevelShape>& shapes, const Frame& frame,
                                     int level, bool tiny) {
    if (!budget.HasRoom()) {
        return;
    }
    for (const LevelShape& shape : shapes) {
        Lay(shape, frame);
        const int n = laid.GetSize();
        switch (shape.kind) {
        case ShapeKind::Polygon:
            if (tiny) {
                PlotOutline(laid, n);
            } else if (n >= 3) {
                CPoint device[kMostLaidPoints];
                const int count = std::min(n, kMostLaidPoints);
                ToDevice(laid.GetData(), count, device);
                if (!GatherSmallPolygon(device, count)) {
                    FillDevicePolygon(device, count);
                }
            }
            break;
        case ShapeKind::Polyline:
            if (tiny) {
                PlotSubPolyline(laid.GetData(), n);
            } else {
                DrawPolyline(laid);
            }
            break;
        case ShapeKind::Bar:
            DrawBar(level);
            break;
        }
    }
}

void ConstructionDrawing::DrawBar(int level) {
    if (laid.GetSize() >= 2) {
        DrawCantorBar(laid[0], laid[laid.GetSize() - 1], level);
    }
}
