#include "draw_fractal.h"

#include "kinds.h"

#include <cstdint>
#include <limits>

int EndLabelX(int startX, int endX) {
    const std::int64_t x = static_cast<std::int64_t>(endX) - startX - kDepthLabelOffset;
    if (x < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    if (x > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(x);
}

FractalDrawn DrawFractal(CDC& dc, const FractalInputs& inputs) {
    const FractalKind* kind = FindKindByKey(inputs.typeKey);
    if (kind == nullptr) {
        return {};
    }
    return kind->drawInWindow(dc, inputs);
}
