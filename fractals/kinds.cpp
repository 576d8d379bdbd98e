#include "kinds.h"

#include "cantor.h"
#include "curves.h"
#include "cutout.h"
#include "pythagoras.h"

#include <array>
#include <memory>

namespace {

template <typename Generator, typename Line> bool DrawInWindow(CDC& dc, const FractalInputs& in) {
    const auto generator = std::make_unique<Generator>();
    bool customLoaded = false;
    if (in.customModel != nullptr) {
        generator->points.Copy(in.customModel->points);
        generator->flags.Copy(in.customModel->flags);
        customLoaded = true;
    } else {
        generator->LoadDefaultModel();
    }
    generator->height = static_cast<float>(static_cast<double>(in.windowHeight) - kCanvasInset);
    generator->width = static_cast<float>(static_cast<double>(in.windowWidth) - kCanvasInset);
    generator->xOffset = kWindowXOffset;
    generator->yOffset = kWindowYOffset;
    generator->DrawLabels(&dc, in.startX, in.endX, EndLabelX(in.startX, in.endX), in.depth);
    generator->Draw(&dc, static_cast<Line>(in.startX), static_cast<Line>(in.startY),
                    static_cast<Line>(in.endX), static_cast<Line>(in.endY), 0, in.depth);
    return customLoaded;
}

constexpr std::array kKinds = {
    FractalKind{"Fract2", "Sierpinski(Odjsecanje)", &DrawInWindow<FractalGenerator, float>},
    FractalKind{"Fract5", "Box fraktali", &DrawInWindow<BoxFractal, float>},
    FractalKind{"Fract7", "Sierpinski(Krivulje)", &DrawInWindow<SierpinskiCurveFractal, double>},
    FractalKind{"Fract8", "Kochina krivulja", &DrawInWindow<KochCurveFractal, double>},
    FractalKind{"Fract9", "Kochina pahuljica", &DrawInWindow<KochSnowflakeFractal, double>},
    FractalKind{"Fract10", "Cantorova prasina", &DrawInWindow<CantorDustFractal, float>},
    FractalKind{"Fract11", "Cantorove gredice", &DrawInWindow<CantorBarsFractal, float>},
    FractalKind{"Fract12", "Pitagorino stablo", &DrawInWindow<PythagorasTreeFractal, double>},
};

} // namespace

std::span<const FractalKind> FractalKinds() {
    return kKinds;
}

const FractalKind* FindKindByKey(std::string_view typeKey) {
    for (const FractalKind& kind : kKinds) {
        if (kind.typeKey == typeKey) {
            return &kind;
        }
    }
    return nullptr;
}

const FractalKind* FindKindByLabel(std::string_view treeLabel) {
    for (const FractalKind& kind : kKinds) {
        if (kind.treeLabel == treeLabel) {
            return &kind;
        }
    }
    return nullptr;
}
