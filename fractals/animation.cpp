/*
 * Checks an animation plan and computes the scene for any one of its frames. AnimationProblem
 * comes first, because FrameOf relies on numbers within the limits; FrameCount then gives the
 * range of frames. FrameOf works from its arguments alone and changes a copy of the start scene,
 * so frames can be asked for in any order.
 */
#include "fractals/animation.h"

#include "fractals/drawing_budget.h"
#include "fractals/kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The share of a flight's time spent speeding up, and again slowing down, at its ends.
constexpr double kRamp = 0.15;
// The share of a level's time at its end spent fading into the next one.
constexpr double kFadeShare = 1.0 / 3.0;

// How far along a flight is (0 to 1) at time t (0 to 1): constant speed between ramps of even
// acceleration, so that it starts and ends at rest.
double FlightProgress(double t) {
    // The top speed at which the whole flight covers exactly 1, as the two ramps together lose one
    // ramp's worth of distance. With ramps of 0.15 it is about 1.176, and both the first ramp and
    // the steady part give about 0.088 where they meet.
    const double top = 1.0 / (1.0 - kRamp);
    if (t < kRamp) {
        return top * t * t / (2.0 * kRamp);
    }
    if (t <= 1.0 - kRamp) {
        return top * (t - kRamp / 2.0);
    }
    const double left = 1.0 - t;
    return 1.0 - top * left * left / (2.0 * kRamp);
}

// Prints without trailing zeros, so a limit reads "0.1" where std::to_string would give
// "0.100000".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

std::optional<std::string> AnimationProblem(const FractalScene& start, const AnimationPlan& plan) {
    if (FindKindByKey(start.typeKey) == nullptr) {
        return "there is no fractal to animate";
    }
    if (!(plan.fps >= kLeastFps && plan.fps <= kMostFps)) {
        return "frames per second must be " + std::to_string(kLeastFps) + " to " +
               std::to_string(kMostFps);
    }
    // Put as a negation so that a NaN length is refused too.
    if (!(plan.seconds >= kLeastAnimationSeconds && plan.seconds <= kMostAnimationSeconds)) {
        return "the length must be " + Number(kLeastAnimationSeconds) + " to " +
               Number(kMostAnimationSeconds) + " seconds";
    }
    // Only the numbers of the chosen kind of animation are checked; those of the other kinds may
    // hold anything.
    switch (plan.kind) {
    case AnimationKind::Grow:
        if (plan.firstDepth < 0 || plan.firstDepth > kDeepestLevel || plan.lastDepth < 0 ||
            plan.lastDepth > kDeepestLevel) {
            return "the levels must be 0 to " + std::to_string(kDeepestLevel);
        }
        break;
    case AnimationKind::Flight: {
        if (!(plan.zoom >= 1.0 && plan.zoom <= kMostFlightZoom) || !std::isfinite(plan.zoomX) ||
            !std::isfinite(plan.zoomY)) {
            return "the zoom must be 1 to " + Number(kMostFlightZoom) +
                   ", about a point of finite numbers";
        }
        // Tries the last view, the most magnified of the flight since the zoom is at least 1 here.
        if (!FractalView{}.ZoomedAbout(plan.zoom, plan.zoomX, plan.zoomY).IsValid()) {
            return "the zoom about that point puts the view out of range";
        }
        break;
    }
    case AnimationKind::Morph: {
        if (plan.morphTo == nullptr) {
            return "there is no model to turn into";
        }
        const FractalKind* kind = FindKindByKey(start.typeKey);
        if (kind == nullptr) {
            return "there is no kind to turn";
        }
        // Reached only with a model to turn into, as the check above returns first; the model type
        // decides whether the two can be joined.
        if (auto problem = kind->model->MorphProblem(ModelOf(start), *plan.morphTo)) {
            return problem;
        }
        break;
    }
    }
    return std::nullopt;
}

// A very short plan still gets a picture: 0.1 seconds at 1 frame per second rounds to 0 and is
// raised to 1.
int FrameCount(const AnimationPlan& plan) {
    return std::max(1, static_cast<int>(std::lround(plan.seconds * plan.fps)));
}

AnimationFrame FrameOf(const FractalScene& start, const AnimationPlan& plan, int frame) {
    const int frames = FrameCount(plan);
    // A frame number outside the plan shows the first or the last picture.
    frame = std::clamp(frame, 0, frames - 1);
    // From 0 at the first frame to 1 at the last.
    const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.0;
    AnimationFrame shown{start, std::nullopt, 0.0};
    switch (plan.kind) {
    case AnimationKind::Grow: {
        const int levels = std::abs(plan.lastDepth - plan.firstDepth) + 1;
        const int step = plan.lastDepth >= plan.firstDepth ? 1 : -1;
        // Each level has an equal share of the frames; the last frame shows the last level.
        const long long share = static_cast<long long>(frame) * levels;
        // Levels 0 to 5 over 150 frames change every 25 frames: frame 24 gives 144 / 150 = 0 and
        // frame 25 gives 1. The last frame is set apart for plans with fewer frames than levels:
        // with 3 frames, frame 2 would give 12 / 3 = 4 and miss level 5.
        const int level = frame == frames - 1 ? levels - 1 : static_cast<int>(share / frames);
        shown.scene.depth = plan.firstDepth + step * level;
        if (plan.crossFade && level < levels - 1) {
            // How far the frame is into its level's share, from 0 to just under 1. In the example
            // above, frame 20 is at 0.8, which makes the fade (0.8 - 2/3) * 3 = 0.4.
            const double within = static_cast<double>(share % frames) / frames;
            const double fade = (within - (1.0 - kFadeShare)) / kFadeShare;
            if (fade > 0.0) {
                // The copy is taken after the depth is set, so one step leads to the next level in
                // either direction.
                shown.fadeTo = shown.scene;
                shown.fadeTo->depth += step;
                shown.fade = std::min(fade, 1.0);
            }
        }
        break;
    }
    case AnimationKind::Flight: {
        // Raising the zoom to the progress makes equal progress multiply the picture by equal
        // factors: a zoom of 100 stands at 10 halfway.
        const double zoom = std::pow(plan.zoom, FlightProgress(t));
        shown.scene.view = FractalView{}.ZoomedAbout(frame == frames - 1 ? plan.zoom : zoom,
                                                     plan.zoomX, plan.zoomY);
        // Frame 0 takes the whole picture itself rather than a computed view. In a plan of one
        // frame that frame is also the last, and the whole picture wins.
        if (frame == 0) {
            shown.scene.view = FractalView{};
        }
        shown.scene.depthFollowsZoom = true;
        break;
    }
    case AnimationKind::Morph:
        if (plan.morphTo != nullptr) {
            if (const FractalKind* kind = FindKindByKey(start.typeKey)) {
                // The new model replaces the one in the copied scene only; the start scene keeps
                // its own.
                shown.scene.model =
                    ShareModel(kind->model->Between(ModelOf(start), *plan.morphTo, t));
            }
        }
        break;
    }
    return shown;
}
