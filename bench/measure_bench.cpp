// Times the measurement panel's work, as it runs when a window at depth 12 is shown: every kind
// on the line that fills a 1280 x 800 window and every gallery figure on twice its own line, then
// prints a table against the panel's 200 ms.
#include "app/measure_dock.h"
#include "bench/median_reporter.h"
#include "document/gallery.h"
#include "filling_lines.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Cases builds the named requests, main registers a benchmark for each, and RunForMedians answers
// the medians under the same "measure/" names, which the closing table looks up. Each registered
// function keeps a reference to its case, so the vector must be complete before registering and
// must live until the run ends.
constexpr int kDepth = 12;
constexpr double kReadyMs = 200.0;

struct MeasureCase {
    std::string name;
    MeasureRequest request;
};

MeasureRequest RequestOf(const FractalScene& scene) {
    MeasureRequest request{scene, 0.0};
    request.scene.depth = kDepth;
    // Measured on the line as passed in, so a gallery figure's line has to be doubled first: (0,
    // 0) to (300, 400) gives 500, and doubled 1000.
    request.linePixels = std::hypot(static_cast<double>(scene.line.endX) - scene.line.startX,
                                    static_cast<double>(scene.line.endY) - scene.line.startY);
    return request;
}

std::vector<MeasureCase> Cases() {
    std::vector<MeasureCase> cases;
    for (const FillingLine& kind : kFillingLines) {
        cases.push_back({kind.typeKey, RequestOf(FillingInputs(kind, kDepth, false).scene)});
    }
    for (const GalleryFigure& figure : GalleryFigures()) {
        const std::optional<FractalDocument> document = GalleryDocument(figure.name);
        if (!document) {
            continue;
        }
        FractalScene scene = document->scene;
        const Line& own = scene.line;
        // own refers to the very line being assigned; the braces build a whole new Line from the
        // old values before scene.line changes.
        scene.line = {own.startX * 2, own.startY * 2, own.endX * 2, own.endY * 2};
        cases.push_back({std::string(figure.name), RequestOf(scene)});
    }
    return cases;
}

void MeasureOnce(benchmark::State& state, const MeasureRequest& request) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const MeasureResult result = Measure(request, nullptr);
        const auto end = std::chrono::steady_clock::now();
        // Keeps the result in use. It is freed at the end of the pass, after the clock was read,
        // so its destruction is not timed.
        benchmark::DoNotOptimize(result.measures.levels.size());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::vector<MeasureCase> cases = Cases();
    for (const MeasureCase& c : cases) {
        RegisterTimedByHand("measure/" + c.name, 1,
                            [&c](benchmark::State& state) { MeasureOnce(state, c.request); });
    }
    const std::map<std::string, double> medians = RunForMedians();
    std::printf("\nThe measurement panel's numbers and stages at depth %d in a 1280x800 window\n"
                "(median ms; they are to be ready within %.0f)\n",
                kDepth, kReadyMs);
    for (const MeasureCase& c : cases) {
        const auto found = medians.find("measure/" + c.name);
        // A benchmark left out by --benchmark_filter has no median and gets no row.
        if (found == medians.end()) {
            continue;
        }
        // The unrounded median is compared: exactly 200 is within the limit, while 200.04 prints
        // as 200.0 and is still marked over.
        std::printf("%-22s %8.1f%s\n", c.name.c_str(), found->second,
                    found->second <= kReadyMs ? "" : "  over");
    }
    return 0;
}
