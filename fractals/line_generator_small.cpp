// The line generator's fast path: a subtree that reaches no further than a few pixels laid out
// in doubles at once, its last levels from expansions of the model made when the drawing begins.
#include "fractals/line_generator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <x86intrin.h>

// ---- Small subtrees at once ------------------------------------------------------------------

namespace {

// How far from its line's start a subtree may reach, in pixels, to be laid out at once, and the
// most steps it may take so.
constexpr double kSmallReach = 48.0;
constexpr long long kMostSmallSteps = 1 << 18;
// The most edges of an expansion of the model.
constexpr int kMostExpandedEdges = 1024;

} // namespace

void LineGeneratorFractal::ReadModelForSmallSubtrees() {
    laysAtOnce = false;
    const int segments = std::min(SegmentCount(), points.GetSize() - 1);
    if (segments < 1) {
        return;
    }
    const ModelPoint first = points[0];
    const ModelPoint last = points[segments];
    if (first.x != 0.0f || first.y != 0.0f || last.y != 0.0f || !(last.x > 0.0f)) {
        return;
    }
    std::vector<double> unitX;
    std::vector<double> unitY;
    for (int i = 0; i <= segments; ++i) {
        const ModelPoint p = points[i];
        if (p.w != 1.0f || !std::isfinite(p.x) || !std::isfinite(p.y)) {
            return;
        }
        unitX.push_back(static_cast<double>(p.x) / last.x);
        unitY.push_back(static_cast<double>(p.y) / last.x);
    }
    replacedRatio = 0.0;
    shortestReplaced = 1.0;
    replacedCount = 0;
    for (int i = 0; i < segments; ++i) {
        const SegmentState state = StateOf(i);
        states[static_cast<std::size_t>(i)] = state;
        if (state.kind == SegmentState::Kind::Replaced) {
            ++replacedCount;
            const auto k = static_cast<std::size_t>(i);
            const double ratio = std::hypot(unitX[k + 1] - unitX[k], unitY[k + 1] - unitY[k]);
            replacedRatio = std::max(replacedRatio, ratio);
            shortestReplaced = std::min(shortestReplaced, ratio);
        }
    }
    expansions.Build(unitX.data(), unitY.data(), states.data(), segments, kMostExpandedEdges);
    laysAtOnce = expansions.Deepest() >= 0 && budget.Bounded() && std::isfinite(budget.Reach()) &&
                 replacedRatio < 1.0;
}

bool LineGeneratorFractal::DrawSmallSubtree(double x1, double y1, double x2, double y2,
                                            bool mirrored, int level, int depth) {
    const double reach = budget.Reach();
    double length = std::hypot(x2 - x1, y2 - y1);
    // A line of length 0 has no mapping, so the general step draws nothing on it.
    if (!(length > 0.0) || !(length * reach <= kSmallReach) || level > depth) {
        return false;
    }
    // The most steps: every level down to the depth, or to where the longest piece settles,
    // each step handing on every replaced segment.
    long long steps = 0;
    long long levelSteps = 1;
    int deepest = level;
    for (;;) {
        steps += levelSteps;
        if (deepest >= depth ||
            (length * reach < kSettledReach && length * expansions.At(0).longestEdge < 0.999)) {
            break;
        }
        levelSteps *= replacedCount;
        if (steps + levelSteps > kMostSmallSteps) {
            return false;
        }
        length *= replacedRatio * (1.0 + 1e-9);
        ++deepest;
    }
    // Each step draws at most every segment, and what is gathered counts once it is drawn.
    const auto points = static_cast<long long>(expansions.At(0).xs.size());
    if (!budget.HasRoomFor(steps * points + gathering.Pending(), deepest)) {
        return false;
    }
    SmallRun run{.to = ShiftToDevice(), .depth = depth};
    LaySmallSubtree(x1, y1, x2, y2, mirrored, level, run);
    budget.TookSteps(run.steps, run.deepest);
    return true;
}

void LineGeneratorFractal::LaySmallSubtree(double x1, double y1, double x2, double y2,
                                           bool mirrored, int level, SmallRun& run) {
    ++run.steps;
    run.deepest = std::max(run.deepest, level);
    if (!budget.Sees(x1, y1, x2, y2)) {
        return;
    }
    UseInk();
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (dx == 0.0 && dy == 0.0) {
        return;
    }
    const double reach = budget.Reach();
    const double length = std::sqrt(dx * dx + dy * dy);
    const int remaining = run.depth - level;
    // As the general step: at the drawing level the figure's segments, and where the figure is
    // under a pixel and its whole subtree lies within kSettledReach of its start, its segments'
    // start pixels, with nothing growing on.
    if (remaining <= 0) {
        LayExpansion(x1, y1, dx, dy, mirrored, level, 0, run);
        return;
    }
    if (length * reach < kSettledReach && length * expansions.At(0).longestEdge < 0.999) {
        LayExpansion(x1, y1, dx, dy, mirrored, level, 0, run);
        return;
    }
    // The levels below at once: down to the drawing level where no piece above it settles and
    // every edge there is under a pixel, so that each edge draws its start pixel or nothing;
    // or down to where every piece has settled, above the drawing level.
    double shortest = length;
    double longest = length;
    for (int k = 1; k <= expansions.Deepest() && ColourStaysOver(); ++k) {
        const LineExpansions::Level& expansion = expansions.At(k);
        if (k == remaining) {
            if (shortest * reach >= kSettledReach && length * expansion.longestEdge < 0.999) {
                LayExpansion(x1, y1, dx, dy, mirrored, level, k, run);
                return;
            }
            break;
        }
        shortest *= shortestReplaced;
        longest *= replacedRatio;
        if (longest * reach < kSettledReach) {
            if (length * expansion.longestEdge < 0.999) {
                LayExpansion(x1, y1, dx, dy, mirrored, level, k, run);
                return;
            }
            break;
        }
    }
    using Kind = SegmentState::Kind;
    const LineExpansions::Level& model = expansions.At(0);
    const int n = static_cast<int>(model.xs.size());
    const int segments = n - 1;
    const double side = mirrored ? -1.0 : 1.0;
    double xs[kMostLineSegments + 1];
    double ys[kMostLineSegments + 1];
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double ux = model.xs[k];
        const double uy = side * model.ys[k];
        xs[i] = x1 + (dx * ux - dy * uy);
        ys[i] = y1 + (dx * uy + dy * ux);
    }
    // The static segments of this level, then the replaced ones grow on.
    const auto isStatic = [this](int i) {
        return states[static_cast<std::size_t>(i)].kind == Kind::Static;
    };
    CPoint* const device = smallPixels.data();
    bool laid = false;
    ForEachDrawnRun(segments, isStatic, [&](int from, int to) {
        if (!laid) {
            const CanvasTransform canvas = Canvas();
            for (int i = 0; i < n; ++i) {
                device[i] = canvas.DevicePixel(vec::XY(xs[i], ys[i]), run.to);
            }
            laid = true;
        }
        DrawDevicePolyline(device + from, to - from + 1);
    });
    int index = 0;
    for (int i = 0; i < segments; ++i) {
        const SegmentState state = states[static_cast<std::size_t>(i)];
        if (state.kind != Kind::Replaced) {
            continue;
        }
        const int from = state.reverse ? i + 1 : i;
        const int to = state.reverse ? i : i + 1;
        const ChildPlace child(*this, index++, replacedCount, state.reverse);
        LaySmallSubtree(xs[from], ys[from], xs[to], ys[to], mirrored != state.flip, level + 1, run);
    }
}

void LineGeneratorFractal::LayExpansion(double x1, double y1, double dx, double dy, bool mirrored,
                                        int level, int k, SmallRun& run) {
    const LineExpansions::Level& expansion = expansions.At(k);
    run.steps += expansion.steps - 1;
    run.deepest = std::max(run.deepest, level + k);
    const std::size_t n = expansion.xs.size();
    const double side = mirrored ? -1.0 : 1.0;
    const CanvasTransform canvas = Canvas();
    const double* const xs = expansion.xs.data();
    const double* const ys = expansion.ys.data();
    const std::int8_t* const edges = expansion.edges.data();
    // A figure of edges over a pixel (only at the drawing level: everywhere else the callers
    // lay edges under a pixel alone) is drawn as polylines.
    if (k == 0 && std::sqrt(dx * dx + dy * dy) * expansion.longestEdge >= 0.999) {
        CPoint* const device = smallPixels.data();
        for (std::size_t j = 0; j < n; ++j) {
            const double uy = side * ys[j];
            device[j] = canvas.DevicePixel(
                vec::XY(x1 + (dx * xs[j] - dy * uy), y1 + (dx * uy + dy * xs[j])), run.to);
        }
        ForEachDrawnRun(
            static_cast<int>(n) - 1, [edges](int j) { return edges[j] != 0; },
            [&](int from, int to) { DrawDevicePolyline(device + from, to - from + 1); });
        return;
    }
    // Every edge under a pixel: the start pixel of each drawn edge whose end lies in another
    // pixel, which is what the edge draws; settled pieces draw their edges so too, as the
    // general step's PlotSegmentStart does.
    if (LayExpansionInFloats(expansion, x1, y1, dx, dy, side, run)) {
        return;
    }
    constexpr std::size_t kChunk = 128;
    // Pixels as 64-bit values, and the one an edge draws chosen and counted without a branch: an
    // edge drawn or not, and in another pixel or not, is a coin toss the processor cannot guess.
    const auto pixelOf = [&](std::size_t j) {
        const double uy = side * ys[j];
        return canvas.DevicePixelBits(
            vec::XY(x1 + (dx * xs[j] - dy * uy), y1 + (dx * uy + dy * xs[j])), run.to);
    };
    std::uint64_t previous = pixelOf(0);
    for (std::size_t first = 0; first + 1 < n; first += kChunk) {
        const std::size_t last = std::min(n - 1, first + kChunk);
        // Gathered where the device gathers, set chunk by chunk where it does not.
        CPoint* const gathered = gathering.Room(static_cast<int>(2 * kChunk));
        CPoint* const room = gathered != nullptr ? gathered : ownPixels.data();
        int written = 0;
        for (std::size_t j = first; j < last; ++j) {
            const std::uint64_t next = pixelOf(j + 1);
            const std::int8_t edge = edges[j];
            const std::uint64_t drawn = edge > 0 ? previous : next;
            std::memcpy(static_cast<void*>(room + written), &drawn, sizeof drawn);
            written += static_cast<int>((edge != 0) & (next != previous));
            previous = next;
        }
        if (gathered != nullptr) {
            gathering.Gathered(written);
        } else if (dc != nullptr && written > 0) {
            dc->SetPixels(room, written, Ink());
        }
    }
}

bool LineGeneratorFractal::LayExpansionInFloats(const LineExpansions::Level& expansion, double x1,
                                                double y1, double dx, double dy, double side,
                                                const SmallRun& run) {
    // Points within this many pixels of the start, four or eight at a time in floats about a
    // whole pixel kMargin up and to the left of it, so that every sum is positive and truncates
    // as floor.
    constexpr double kMostFarthest = 56.0;
    constexpr double kMargin = 64.0;
    const double extent = std::sqrt(dx * dx + dy * dy) * expansion.farthest;
    const vec::Doubles start = CanvasTransform::DeviceCoordinates(vec::XY(x1, y1), run.to);
    const double startX = vec::X(start);
    const double startY = vec::Y(start);
    // Near the device's left or top edge pixels truncate towards zero, not down; there, and
    // far from the origin, the doubles' loop lays them.
    if (!(extent <= kMostFarthest) || !(startX - extent >= 1.0) || !(startY - extent >= 1.0) ||
        !(startX < 1073741824.0) || !(startY < 1073741824.0)) {
        return false;
    }
    const double wholeX = std::floor(startX) - kMargin;
    const double wholeY = std::floor(startY) - kMargin;
    // Device x = start x + (dx X - dy side Y), device y = start y - (dx side Y + dy X).
    const FloatFrame frame{static_cast<int>(wholeX),
                           static_cast<int>(wholeY),
                           static_cast<float>(startX - wholeX),
                           static_cast<float>(startY - wholeY),
                           static_cast<float>(dx),
                           static_cast<float>(dy * side),
                           static_cast<float>(dx * side),
                           static_cast<float>(dy)};
    if (laying == FloatLaying::ByFours || !vec8::HasEight()) {
        LayFloatsByFours(expansion, frame);
    } else {
        LayFloatsByEights(expansion, frame);
    }
    return true;
}

void LineGeneratorFractal::LayFloatsByFours(const LineExpansions::Level& expansion,
                                            const FloatFrame& frame) {
    const vec::Floats fracX = vec::AllFloats(frame.fracX);
    const vec::Floats fracY = vec::AllFloats(frame.fracY);
    const vec::Floats a = vec::AllFloats(frame.a);
    const vec::Floats b = vec::AllFloats(frame.b);
    const vec::Floats c = vec::AllFloats(frame.c);
    const vec::Floats d = vec::AllFloats(frame.d);
    // Four points at a time, each four compared with the four before them shifted on by one, so
    // that lane k holds edge 4g + k - 1, from point 4g + k - 1 to point 4g + k; those drawn
    // whose ends lie in two pixels draw the pixel of the end they are drawn from. The padding
    // repeats the last point, so its edges lie in one pixel and none is drawn.
    const std::size_t padded = expansion.floatXs.size();
    const float* const unitXs = expansion.floatXs.data();
    const float* const unitYs = expansion.floatYs.data();
    const std::uint8_t* const drawn = expansion.drawnFoursBefore.data();
    const std::uint8_t* const fromEnd = expansion.fromEnd.data();
    int* const pixelXs = floatPixelXs.data();
    int* const pixelYs = floatPixelYs.data();
    vec::Ints beforeX = vec::NoInts();
    vec::Ints beforeY = vec::NoInts();
    for (std::size_t first = 0; first < padded; first += kFloatChunk) {
        const std::size_t last = std::min(padded, first + kFloatChunk);
        CPoint* const gathered = gathering.Room(static_cast<int>(kFloatChunk));
        CPoint* const room = gathered != nullptr ? gathered : ownPixels.data();
        int written = 0;
        for (std::size_t j = first; j < last; j += 4) {
            const vec::Floats ux = vec::LoadFloats(unitXs + j);
            const vec::Floats uy = vec::LoadFloats(unitYs + j);
            const vec::Ints x = vec::TruncateFloats(vec::AddFloats(
                fracX, vec::SubFloats(vec::MulFloats(a, ux), vec::MulFloats(b, uy))));
            const vec::Ints y = vec::TruncateFloats(vec::SubFloats(
                fracY, vec::AddFloats(vec::MulFloats(c, uy), vec::MulFloats(d, ux))));
            vec::StoreInts(pixelXs + j + 4, x);
            vec::StoreInts(pixelYs + j + 4, y);
            const vec::Ints same = vec::AndInts(vec::EqualInts(x, vec::ShiftInOne(beforeX, x)),
                                                vec::EqualInts(y, vec::ShiftInOne(beforeY, y)));
            beforeX = x;
            beforeY = y;
            const unsigned draws = static_cast<unsigned>(~vec::IntSignBits(same)) & drawn[j / 4];
            // Where any draws, each of the four stored and counted where it draws, without a
            // branch for each: which edges draw is a coin toss to the processor.
            if (draws == 0) {
                continue;
            }
            for (std::size_t k = 0; k < 4; ++k) {
                // Edge j + k - 1 starts at point j + k - 1 and ends at point j + k; point q is
                // kept at q + 4.
                const std::size_t p = j + k + 3 + fromEnd[j + k];
                room[written] = CPoint{frame.originX + pixelXs[p], frame.originY + pixelYs[p]};
                written += static_cast<int>((draws >> k) & 1u);
            }
        }
        SetLaidPixels(gathered, room, written);
    }
}

TORVELIN_EIGHT void LineGeneratorFractal::LayFloatsByEights(const LineExpansions::Level& expansion,
                                                            const FloatFrame& frame) {
    // Eights where none draws are skipped, or stored all the same without a branch: which is
    // faster depends on how well the processor comes to guess the figure's pattern of eights
    // that draw (well for the edges of the dragons and of Peano's curve, which run along a
    // lattice, badly for Gosper's). So a drawing skips at first, while the guesses are learnt;
    // then the cycles a point takes are timed skipping, and storing, over as many expansions,
    // and the faster way lays the rest. Both set the same pixels in the same order.
    const int call = eightsLaid < kEightsDecided ? eightsLaid++ : kEightsDecided;
    const bool storing = laying == FloatLaying::Fastest ? call >= kEightsStoredFrom && !eightsSkip
                                                        : laying == FloatLaying::ByEightsStoring;
    const bool timed = (call >= kEightsStoredFrom - kEightsTimed && call < kEightsStoredFrom) ||
                       (call >= kEightsDecided - kEightsTimed && call < kEightsDecided);
    const std::uint64_t start = timed ? __rdtsc() : 0;
    const auto lay = [&]<bool AnyFromEnd, bool SkipEmpty>() {
        LayFloatsByEightsAs<AnyFromEnd, SkipEmpty>(expansion, frame);
    };
    if (expansion.anyFromEnd) {
        storing ? lay.template operator()<true, false>() : lay.template operator()<true, true>();
    } else {
        storing ? lay.template operator()<false, false>() : lay.template operator()<false, true>();
    }
    if (timed) {
        const auto cost =
            static_cast<double>(__rdtsc() - start) / static_cast<double>(expansion.floatXs.size());
        (storing ? eightsStoringCost : eightsSkippingCost) += cost;
    }
    if (call == kEightsDecided - 1) {
        eightsSkip = eightsSkippingCost <= eightsStoringCost;
    }
}

template <bool AnyFromEnd, bool SkipEmpty>
TORVELIN_EIGHT void
LineGeneratorFractal::LayFloatsByEightsAs(const LineExpansions::Level& expansion,
                                          const FloatFrame& frame) {
    // As LayFloatsByFours, eight points at a time, lane k holding edge 8g + k - 1; the pixel
    // each edge draws is chosen in the lanes, and those that draw are packed and stored at once.
    const vec8::Floats fracX = vec8::AllFloats(frame.fracX);
    const vec8::Floats fracY = vec8::AllFloats(frame.fracY);
    const vec8::Floats a = vec8::AllFloats(frame.a);
    const vec8::Floats b = vec8::AllFloats(frame.b);
    const vec8::Floats c = vec8::AllFloats(frame.c);
    const vec8::Floats d = vec8::AllFloats(frame.d);
    const vec8::Ints originX = vec8::AllInts(frame.originX);
    const vec8::Ints originY = vec8::AllInts(frame.originY);
    const std::size_t padded = expansion.floatXs.size();
    const float* const unitXs = expansion.floatXs.data();
    const float* const unitYs = expansion.floatYs.data();
    const std::uint8_t* const drawn = expansion.drawnEightsBefore.data();
    const std::uint8_t* const fromEnd = expansion.fromEnd.data();
    vec8::Ints beforeX = vec8::NoInts();
    vec8::Ints beforeY = vec8::NoInts();
    static_assert(sizeof(CPoint) == 2 * sizeof(int));
    for (std::size_t first = 0; first < padded; first += kFloatChunk) {
        const std::size_t last = std::min(padded, first + kFloatChunk);
        // Eight pairs' room to spare for the last store.
        CPoint* const gathered = gathering.Room(static_cast<int>(kFloatChunk + 8));
        CPoint* const room = gathered != nullptr ? gathered : ownPixels.data();
        int written = 0;
        for (std::size_t j = first; j < last; j += 8) {
            const vec8::Floats ux = vec8::LoadFloats(unitXs + j);
            const vec8::Floats uy = vec8::LoadFloats(unitYs + j);
            const vec8::Ints x = vec8::TruncateFloats(vec8::AddFloats(
                fracX, vec8::SubFloats(vec8::MulFloats(a, ux), vec8::MulFloats(b, uy))));
            const vec8::Ints y = vec8::TruncateFloats(vec8::SubFloats(
                fracY, vec8::AddFloats(vec8::MulFloats(c, uy), vec8::MulFloats(d, ux))));
            // Lane k: edge j + k - 1 from point j + k - 1 (start) to point j + k (end).
            const vec8::Ints startX = vec8::ShiftInOne(beforeX, x);
            const vec8::Ints startY = vec8::ShiftInOne(beforeY, y);
            beforeX = x;
            beforeY = y;
            const vec8::Ints same =
                vec8::AndInts(vec8::EqualInts(x, startX), vec8::EqualInts(y, startY));
            const unsigned draws = static_cast<unsigned>(~vec8::IntSignBits(same)) & drawn[j / 8];
            if constexpr (SkipEmpty) {
                if (draws == 0) {
                    continue;
                }
            }
            vec8::Ints fromX = startX;
            vec8::Ints fromY = startY;
            if constexpr (AnyFromEnd) {
                const vec8::Ints atEnd = vec8::SetWhereBytes(fromEnd + j);
                fromX = vec8::ChooseInts(startX, x, atEnd);
                fromY = vec8::ChooseInts(startY, y, atEnd);
            }
            vec8::StoreChosenPairs(reinterpret_cast<int*>(room + written),
                                   vec8::AddInts(fromX, originX), vec8::AddInts(fromY, originY),
                                   draws);
            written += __builtin_popcount(draws);
        }
        SetLaidPixels(gathered, room, written);
    }
}

void LineGeneratorFractal::SetLaidPixels(CPoint* gathered, const CPoint* room, int written) {
    if (gathered != nullptr) {
        gathering.Gathered(written);
    } else if (dc != nullptr && written > 0) {
        dc->SetPixels(room, written, Ink());
    }
}
