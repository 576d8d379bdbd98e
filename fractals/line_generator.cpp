#include "fractals/line_generator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

SegmentState SegmentState::Of(int flag) {
    SegmentState state;
    switch (flag & 3) {
    case 1:
        state.kind = Kind::Replaced;
        state.flip = (flag & 4) != 0;
        state.reverse = (flag & 8) != 0;
        break;
    case 2:
        state.kind = Kind::Static;
        break;
    default:
        break;
    }
    return state;
}

int SegmentState::Flag() const {
    switch (kind) {
    case Kind::Replaced:
        return 1 | (flip ? 4 : 0) | (reverse ? 8 : 0);
    case Kind::Static:
        return 2;
    case Kind::Cut:
        break;
    }
    return 0;
}

void LineGeneratorFractal::LoadDefaultModel() {
    points.RemoveAll();
    flags.RemoveAll();
    const float third = 33.333332f;
    const float twoThirds = 66.66667f;
    for (const ModelPoint p : {ModelPoint{0, 0, 1},
                               {third, 0, 1},
                               {third, third, 1},
                               {twoThirds, third, 1},
                               {twoThirds, 0, 1},
                               {100, 0, 1}}) {
        points.Add(p);
    }
    for (int i = 0; i < 5; ++i) {
        flags.Add(SegmentState{SegmentState::Kind::Replaced}.Flag());
    }
}

int LineGeneratorFractal::SegmentCount() const {
    return std::clamp(points.GetSize() - 1, 0, kMostLineSegments);
}

// At the depth the runs of segments that are not cut; a replaced segment is the model laid onto
// it (from its end where reversed, mirrored where flipped), a static one the base laid onto it.
Construction LineGeneratorFractal::LevelOf(const CustomModel& model) const {
    const int segments = std::clamp(model.points.GetSize() - 1, 0, kMostLineSegments);
    Construction level;
    level.base = {ModelPointAt(model, 0), ModelPointAt(model, segments)};
    level.curve = true;
    level.mark = {{ShapeKind::Polyline, {level.base.start, level.base.end}}};
    LevelShape run{ShapeKind::Polyline, {}};
    const auto endRun = [&] {
        if (!run.points.empty()) {
            level.figure.push_back(run);
            run.points.clear();
        }
    };
    for (int i = 0; i < segments; ++i) {
        const SegmentState state = SegmentState::Of(i < model.flags.GetSize() ? model.flags[i] : 0);
        const ModelPoint from = ModelPointAt(model, i);
        const ModelPoint to = ModelPointAt(model, i + 1);
        if (state.kind == SegmentState::Kind::Cut) {
            endRun();
            continue;
        }
        if (run.points.empty()) {
            run.points.push_back(from);
        }
        run.points.push_back(to);
        if (state.kind == SegmentState::Kind::Static) {
            level.pieces.push_back(SegmentPiece(level.base, from, to, false, PiecePart::Static));
        } else {
            LevelPiece piece = state.reverse ? SegmentPiece(level.base, to, from, state.flip)
                                             : SegmentPiece(level.base, from, to, state.flip);
            piece.reversed = state.reverse;
            level.pieces.push_back(piece);
        }
    }
    endRun();
    return level;
}

bool LineGeneratorFractal::SubtreeWithinHalfAPixel(int segments) const {
    const CanvasPoint& start = mappedPoints[0];
    const CanvasPoint& end = mappedPoints[std::min(segments, mappedPoints.GetSize() - 1)];
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    return length * budget.Reach() < kSettledReach; // false for a reach that is not finite
}

template <typename Draws> void LineGeneratorFractal::DrawSegments(const Draws& draws) {
    const int segments = std::min(SegmentCount(), mappedPoints.GetSize() - 1);
    ForEachDrawnRun(
        segments, [&](int i) { return draws(StateOf(i)); },
        [&](int from, int to) {
            run.RemoveAll();
            for (int k = from; k <= to; ++k) {
                run.Add(mappedPoints[k]);
            }
            DrawPolyline(run);
        });
}

void LineGeneratorFractal::DrawLevel(double x1, double y1, double x2, double y2, bool mirrored,
                                     int level, int depth) {
    if (laysAtOnce && DrawSmallSubtree(x1, y1, x2, y2, mirrored, level, depth)) {
        return;
    }
    const int segments = SegmentCount();
    if (segments < 1 || !budget.TakeStep(x1, y1, x2, y2, level) ||
        !MapToLine(x1, y1, x2, y2, segments, kSubLineCorrection, mirrored) || !budget.HasRoom()) {
        return;
    }
    UseInk();
    using Kind = SegmentState::Kind;
    // A figure under a pixel whose whole subtree lies within half a pixel of its start is drawn
    // as the pixels of its drawn segments' starts, and nothing grows on it. A subtree can reach
    // well beyond its figure (the Levy curve's, half as far again as its line), so a figure
    // under a pixel that spreads further grows on until it does not.
    if (MappedIsTiny() && SubtreeWithinHalfAPixel(segments)) {
        for (int i = 0; i < segments && i + 1 < mappedPoints.GetSize(); ++i) {
            if (StateOf(i).kind != Kind::Cut) {
                PlotSegmentStart(mappedPoints[i], mappedPoints[i + 1]);
            }
        }
        return;
    }
    if (level >= depth) {
        DrawSegments([](SegmentState s) { return s.kind != Kind::Cut; });
        return;
    }
    DrawSegments([](SegmentState s) { return s.kind == Kind::Static; });
    // The sub-lines overwrite the mapped points: this level's are kept apart.
    if (levelPoints.size() <= static_cast<std::size_t>(level)) {
        levelPoints.resize(static_cast<std::size_t>(level) + 1);
    }
    const auto kept = static_cast<std::size_t>(level);
    levelPoints[kept].assign(mappedPoints.GetData(), mappedPoints.GetData() + segments + 1);
    int replaced = 0;
    for (int i = 0; i < segments; ++i) {
        replaced += StateOf(i).kind == Kind::Replaced ? 1 : 0;
    }
    int index = 0;
    for (int i = 0; i < segments; ++i) {
        const SegmentState state = StateOf(i);
        if (state.kind != Kind::Replaced) {
            continue;
        }
        const ChildPlace child(*this, index++, replaced, state.reverse);
        // Read anew for every sub-line: a deeper level may move the lists.
        const std::vector<CanvasPoint>& p = levelPoints[kept];
        const CanvasPoint from = p[static_cast<std::size_t>(state.reverse ? i + 1 : i)];
        const CanvasPoint to = p[static_cast<std::size_t>(state.reverse ? i : i + 1)];
        DrawLevel(from.x, from.y, to.x, to.y, mirrored != state.flip, level + 1, depth);
    }
}

void LineGeneratorFractal::Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level,
                                int depth) {
    // The longest replaced or static segment over the base bounds how far a level reaches.
    const int segments = SegmentCount();
    double ratio = 0.0;
    for (int i = 0; i < segments; ++i) {
        if (StateOf(i).kind != SegmentState::Kind::Cut) {
            ratio = std::max(ratio, SpanOverBase(i, i + 1, segments));
        }
    }
    BeginDrawing(pDC, segments, ratio, false);
    levelsShown = false;
    for (int i = 0; i < segments; ++i) {
        levelsShown = levelsShown || StateOf(i).kind == SegmentState::Kind::Static;
    }
    ReadModelForSmallSubtrees();
    DrawLevel(x1, y1, x2, y2, false, level, depth);
}
