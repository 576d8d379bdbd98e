#include "draw_fractal.h"

#include "kinds.h"

#include <cmath>
#include <cstdint>
#include <limits>

bool FractalView::IsValid() const {
    return std::isfinite(zoom) && std::isfinite(offsetX) && std::isfinite(offsetY) && zoom > 0.0;
}

ViewedLine ViewLine(const Line& line, const FractalView& view) {
    return {view.ViewX(line.startX), view.ViewY(line.startY), view.ViewX(line.endX),
            view.ViewY(line.endY)};
}

bool ViewedLine::Whole() const {
    const auto whole = [](double v) {
        return v == std::trunc(v) && v >= std::numeric_limits<int>::min() &&
               v <= std::numeric_limits<int>::max();
    };
    return whole(startX) && whole(startY) && whole(endX) && whole(endY);
}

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
