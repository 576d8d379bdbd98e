// The limits of one drawing: how much work it may do, how deep it may go, and for a drawing
// bounded by detail, what of it can be seen at all and which figures are smaller than a pixel.
//
// Work is the steps a drawing takes plus the primitives it issues. A drawing that would do more,
// or descend deeper than kDeepestLevel, stops there and reports that it was cut short. Only
// TakeStep counts; every other member only answers.
#pragma once

#include "platform/cdc.h"

#include <atomic>
#include <cmath>

// The most work one drawing does, in steps taken and primitives issued together. A default
// model never needs this much on a window-sized canvas, even drawn exactly to the depths the
// benchmarks time.
constexpr long long kWorkBudget = 50'000'000;
// The deepest level any drawing descends to, which keeps the recursion well within the stack.
constexpr int kDeepestLevel = 2'000;

// A box in canvas units: x to the right, y up.
struct CanvasBox {
    double left = 0, right = 0, bottom = 0, top = 0;
};

class DrawingBudget {
public:
    // Starts a drawing onto dc (whose counts the primitives are charged from, from here on), with
    // at most `limit` work; `bounded` drawings also skip what cannot be seen and do not divide
    // figures smaller than a pixel.
    void Begin(const CDC* dc, long long limit, bool bounded,
               const std::atomic<bool>* cancel = nullptr);
    // The canvas that can be seen, and how far the figures of a step and all its sub-steps reach
    // from the step's line start, in lengths of the line (infinite where sub-lines do not
    // shrink); reachesDown is false for kinds whose levels only climb.
    void SetVisible(CanvasBox visible, double reach, bool reachesDown);

    // The one place that counts: a step on the line (x1, y1)-(x2, y2) at `level`. Returns
    // whether it may run: the drawing has work left, the level is not too deep and, when
    // bounded, what the step and its sub-steps draw can reach the canvas.
    bool TakeStep(double x1, double y1, double x2, double y2, int level) {
        NoteCancel();
        const long long work = Work();
        if (tooDeep || cancelled || work >= limit) {
            return false;
        }
        if (level > kDeepestLevel) {
            tooDeep = true;
            return false;
        }
        // Steps count as well as what they draw: a model whose figures never shrink below a
        // pixel could otherwise take steps without end that draw nothing.
        ++steps;
        if (work + 1 >= limit) {
            return false;
        }
        deepestLevel = level > deepestLevel ? level : deepestLevel;
        return Sees(x1, y1, x2, y2);
    }

    // Whether what a step on the line (x1, y1)-(x2, y2) and its sub-steps draw can reach the
    // canvas: always, unless the drawing is bounded and its subtrees have a reach.
    bool Sees(double x1, double y1, double x2, double y2) const {
        if (!bounded || !finiteReach) {
            return true;
        }
        // A step starting in the visible box reaches it, however long its line.
        if (x1 >= visible.left && x1 <= visible.right && y1 >= visible.bottom &&
            y1 <= visible.top) {
            return true;
        }
        return ReachesCanvas(x1, y1, x2, y2);
    }

    // Whether `work` more steps and primitives fit, none of the steps deeper than `level`: a
    // caller that then takes those steps without TakeStep (telling TookSteps) and asks Sees of
    // each draws what TakeStep would have let it draw. Notes a cancel as TakeStep does.
    bool HasRoomFor(long long work, int level) {
        NoteCancel();
        return !tooDeep && !cancelled && level <= kDeepestLevel && Work() + work + 1 < limit;
    }
    // Counts `count` steps taken after HasRoomFor, the deepest at `level`.
    void TookSteps(long long count, int level) {
        steps += count;
        deepestLevel = level > deepestLevel ? level : deepestLevel;
    }

    // Cuts the drawing short where what it must draw next does not fit (HasRoomFor said no):
    // nothing more is drawn, and Reached tells.
    void UseUp() {
        const long long work = Work();
        steps += work < limit ? limit - work : 0;
    }
    // Whether one more figure may be drawn.
    bool HasRoom() const { return !tooDeep && !cancelled && Work() < limit; }
    // Whether the drawing was stopped from outside.
    bool Cancelled() const { return cancelled; }
    // Whether the drawing was cut short by its work or its depth.
    bool Reached() const { return tooDeep || Work() >= limit; }
    bool Bounded() const { return bounded; }
    // The deepest level a step was taken at, -1 before the first.
    int DeepestLevel() const { return deepestLevel; }
    double Reach() const { return reach; }

    // Whether a figure of this extent is smaller than a pixel (only when bounded). NaN extents
    // compare false: such a figure is never taken for tiny.
    bool IsTiny(double width, double height) const {
        return bounded && width < 1.0 && height < 1.0;
    }
    // Whether the sub-figures of a figure of this extent, each at most `ratio` of it, are all
    // smaller than a pixel (only when bounded).
    bool PartsAreTiny(double width, double height, double ratio) const {
        if (!bounded) {
            return false;
        }
        const double square = width * width + height * height;
        // Away from the edge the square of the parts' size tells as well, without the root's
        // wait: for these ratios it lies within a few roundings of the root's square.
        if (ratio >= 1e-100 && ratio <= 1.0) {
            const double scaled = square * (ratio * ratio);
            if (scaled < 0.99) {
                return true;
            }
            if (scaled > 1.01) {
                return false;
            }
        }
        return std::sqrt(square) * ratio < 1.0;
    }

private:
    // Notes whether the drawing was stopped from outside.
    void NoteCancel() {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
        }
    }
    // Whether what a step on the line and its sub-steps draw can reach the canvas.
    bool ReachesCanvas(double x1, double y1, double x2, double y2) const;
    long long Work() const {
        return steps + (dc != nullptr ? dc->Counts().Total() - primitivesAtStart : 0);
    }

    const CDC* dc = nullptr;
    long long limit = kWorkBudget;
    bool bounded = false;
    long long primitivesAtStart = 0;
    long long steps = 0;
    bool tooDeep = false;
    bool cancelled = false;
    const std::atomic<bool>* cancel = nullptr;
    int deepestLevel = -1;
    CanvasBox visible;
    double reach = 0.0;
    bool finiteReach = false;
    bool reachesDown = true;
};
