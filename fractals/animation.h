// Motion: the scene each frame of an animation draws. Three kinds start from a window's scene:
//   - growth: the depth from a first level to a last, each level held for an equal share of the
//     time, optionally cross-fading into the next level over the last third of its share;
//   - flight: from the window's whole picture to a view zoomed about a point that stays where it
//     is, the zoom's logarithm moving at a constant speed between a gentle start and end, the
//     depth following the zoom so that detail keeps coming;
//   - morph: the window's model turning point by point into another model of the same kind and
//     number of points, its keep/cut flags and orientations switching at the midpoint.
// Frame 0 is the first picture and the last frame the last one, exactly.
#pragma once

#include "fractals/fractal_scene.h"
#include "fractals/kinds.h"

#include <optional>
#include <string>

enum class AnimationKind { Grow, Flight, Morph };

struct AnimationPlan {
    AnimationKind kind = AnimationKind::Grow;
    double seconds = 5.0;
    int fps = 30;
    // Growth: the levels, first to last (either way), and whether levels cross-fade.
    int firstDepth = 0;
    int lastDepth = 5;
    bool crossFade = false;
    // Flight: the last view, zoomed this much about the shown point (x, y), which stays put.
    double zoom = 1.0;
    double zoomX = 0.0;
    double zoomY = 0.0;
    // Morph: the model the window's turns into.
    SharedModel morphTo;
};

// The limits of a plan's numbers.
constexpr int kLeastFps = 1;
constexpr int kMostFps = 60;
constexpr double kLeastAnimationSeconds = 0.1;
constexpr double kMostAnimationSeconds = 600.0;
constexpr double kMostFlightZoom = 1e12;

// Why the plan cannot be drawn from the scene (numbers out of range, a morph between models of
// other shapes), or nothing.
std::optional<std::string> AnimationProblem(const FractalScene& start, const AnimationPlan& plan);

// The number of frames: the seconds at the frames per second, at least one.
int FrameCount(const AnimationPlan& plan);

// What one frame shows: a scene, or two scenes blended, `fade` of the second over the first.
struct AnimationFrame {
    FractalScene scene;
    std::optional<FractalScene> fadeTo;
    double fade = 0.0;
};

// Frame `frame` (0 .. FrameCount - 1) of the plan from the scene, which must have no problem.
AnimationFrame FrameOf(const FractalScene& start, const AnimationPlan& plan, int frame);
