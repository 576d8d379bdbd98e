// A custom model written out in a test: its points and its flags.
#pragma once

#include "fractals/draw_fractal.h"

#include <initializer_list>

inline CustomModel ModelOf(std::initializer_list<ModelPoint> points,
                           std::initializer_list<int> flags) {
    CustomModel model;
    for (const ModelPoint& p : points) {
        model.points.Add(p);
    }
    for (const int flag : flags) {
        model.flags.Add(flag);
    }
    return model;
}
