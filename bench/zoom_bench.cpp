// Times a zoom step in a 1280 x 800 fractal window: the picture drawn after one notch of the
// wheel (1.25 times closer), for every kind on the line that fills the window at depth 60, seen
// at zooms 1, 10^3, 10^6 and 10^9. Each view looks at a part of the figure: it is found by
// zooming ten times at a time about the inked pixel nearest the middle of the last picture.
#include "bench/median_reporter.h"
#include "filling_lines.h"
#include "render/fractal_picture.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kDepth = 60;
constexpr double kNotch = 1.25;
constexpr int kZoomExponents[] = {0, 3, 6, 9};

FractalInputs ViewInputs(const FillingLine& kind, const FractalView& view) {
    FractalInputs inputs = FillingInputs(kind, kDepth, false);
    inputs.scene.view = view;
    return inputs;
}

// The point shown at the middle of the inked pixel nearest the window's middle, in the view's
// units; none when nothing is inked.
std::optional<std::pair<double, double>> InkNearMiddle(const QImage& image) {
    const double canvasHeight = image.height() - kCanvasInset;
    long long best = -1;
    std::pair<double, double> point;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffffu) != 0) {
                continue;
            }
            const long long dx = x - image.width() / 2;
            const long long dy = y - image.height() / 2;
            if (best < 0 || dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                point = {x + 0.5 - kWindowXOffset, canvasHeight - kWindowYOffset - (y + 0.5)};
            }
        }
    }
    if (best < 0) {
        return std::nullopt;
    }
    return point;
}

// The views at 10^0, 10^3, 10^6 and 10^9 that look at the figure, and the point each zooms
// about.
struct ZoomCase {
    FractalView view;
    double x = 0.0, y = 0.0;
};

std::vector<ZoomCase> ZoomCases(const FillingLine& kind) {
    std::vector<ZoomCase> cases;
    FractalView view;
    for (int exponent = 0; exponent <= 9; ++exponent) {
        FractalInputs inputs = ViewInputs(kind, view);
        inputs.drawLabels = false;
        QImage image;
        FractalPicture::DrawOnce(inputs, image);
        const auto ink = InkNearMiddle(image);
        const auto [x, y] = ink.value_or(std::pair{image.width() / 2.0, image.height() / 2.0});
        if (exponent % 3 == 0) {
            cases.push_back({view, x, y});
        }
        view = view.ZoomedAbout(10.0, x, y);
    }
    return cases;
}

void ZoomStep(benchmark::State& state, const FillingLine& kind, const ZoomCase& zoom) {
    const FractalInputs inputs = ViewInputs(kind, zoom.view.ZoomedAbout(kNotch, zoom.x, zoom.y));
    QImage image;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FractalPicture::DrawOnce(inputs, image);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

std::string CaseName(const FillingLine& kind, int exponent) {
    return std::string("zoom/") + kind.typeKey + "/1e" + std::to_string(exponent);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::map<std::string, std::vector<ZoomCase>> cases;
    for (const FillingLine& kind : kFillingLines) {
        cases[kind.typeKey] = ZoomCases(kind);
        const std::vector<ZoomCase>& kindCases = cases[kind.typeKey];
        for (std::size_t i = 0; i < kindCases.size(); ++i) {
            RegisterTimedByHand(CaseName(kind, kZoomExponents[i]), 3,
                                [&kind, &kindCases, i](benchmark::State& state) {
                                    ZoomStep(state, kind, kindCases[i]);
                                });
        }
    }
    const std::map<std::string, double> medians = RunForMedians();

    std::printf(
        "\nA zoom step (one wheel notch) in a 1280x800 window at depth %d, on the line that "
        "fills it\n(median ms of the picture drawn; one frame is %.1f)\n",
        kDepth, kFrameMs);
    std::printf("%-8s", "kind");
    for (const int exponent : kZoomExponents) {
        std::printf(" %10s", ("zoom 1e" + std::to_string(exponent)).c_str());
    }
    std::printf("\n");
    for (const FillingLine& kind : kFillingLines) {
        std::printf("%-8s", kind.typeKey);
        bool withinFrame = true;
        for (const int exponent : kZoomExponents) {
            const auto found = medians.find(CaseName(kind, exponent));
            const double ms = found != medians.end() ? found->second : NAN;
            withinFrame = withinFrame && ms <= kFrameMs;
            std::printf(" %10.3f", ms);
        }
        std::printf(" %s\n", withinFrame ? "ok" : "!!");
    }
    return 0;
}
