// Times the drawing of every kind with its default model on a 1280 x 800 canvas, exact and
// bounded, across depths, onto a QImage and onto a device context that draws nothing, then prints
// a table of the results.
#include "counting_dc.h"
#include "draw_fractal.h"
#include "filling_lines.h"
#include "qt_dc.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

namespace {

void DrawOnImage(benchmark::State& state, const FractalInputs& inputs) {
    QImage image(kBenchWidth, kBenchHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        QPainterDC dc(painter);
        DrawFractal(dc, inputs);
        dc.Flush();
    }
}

void DrawOnNothing(benchmark::State& state, const FractalInputs& inputs) {
    for (auto _ : state) {
        CountingDC dc(kBenchWidth, kBenchHeight);
        DrawFractal(dc, inputs);
        benchmark::DoNotOptimize(dc.Counts().Total());
    }
}

// kind, depth, exact, onto an image -> milliseconds per drawing
using Key = std::tuple<std::string, int, bool, bool>;

class TableReporter : public benchmark::ConsoleReporter {
public:
    // A reporter given to the library ignores --benchmark_color: it is told here.
    TableReporter() : ConsoleReporter(OO_Tabular) {}

    std::map<Key, double> milliseconds;
    std::map<std::string, Key> keys;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto found = keys.find(run.run_name.function_name);
            if (found != keys.end() && run.iterations > 0) {
                milliseconds[found->second] =
                    run.GetAdjustedRealTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

std::vector<int> DepthsOf(const FillingLine& kind) {
    std::vector<int> depths;
    for (int depth = std::max(0, kind.deepestExact - 6); depth <= kind.deepestExact; ++depth) {
        depths.push_back(depth);
    }
    for (const int deep : {kind.deepestExact + 4, 24, 32, 40}) {
        if (deep > depths.back()) {
            depths.push_back(deep);
        }
    }
    return depths;
}

void PrintTable(const TableReporter& reporter, bool onImage) {
    std::printf("\n%s\n", onImage ? "Drawing onto a 1280x800 QImage through QPainterDC"
                                  : "Geometry alone (a device context that draws nothing)");
    std::printf("%-8s %5s %12s %12s %8s\n", "kind", "depth", "exact ms", "bounded ms", "ratio");
    for (const FillingLine& kind : kFillingLines) {
        for (const int depth : DepthsOf(kind)) {
            const auto exact = reporter.milliseconds.find({kind.typeKey, depth, true, onImage});
            const auto bounded = reporter.milliseconds.find({kind.typeKey, depth, false, onImage});
            if (bounded == reporter.milliseconds.end()) {
                continue;
            }
            if (exact != reporter.milliseconds.end()) {
                std::printf("%-8s %5d %12.3f %12.3f %8.1f\n", kind.typeKey, depth, exact->second,
                            bounded->second, exact->second / bounded->second);
            } else {
                std::printf("%-8s %5d %12s %12.3f %8s\n", kind.typeKey, depth, "-", bounded->second,
                            "-");
            }
        }
    }
}

// The first depth whose bounded drawing issues as much as the drawing at depth 40: where the
// figures have reached a pixel.
int FirstPixelDepth(const FillingLine& kind) {
    CountingDC deepest(kBenchWidth, kBenchHeight);
    DrawFractal(deepest, FillingInputs(kind, 40, false));
    for (int depth = 0; depth < 40; ++depth) {
        CountingDC dc(kBenchWidth, kBenchHeight);
        DrawFractal(dc, FillingInputs(kind, depth, false));
        if (dc.Counts().Total() == deepest.Counts().Total()) {
            return depth;
        }
    }
    return 40;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    TableReporter reporter;
    std::map<std::string, int> firstPixel;
    for (const FillingLine& kind : kFillingLines) {
        firstPixel[kind.typeKey] = FirstPixelDepth(kind);
        std::vector<int> depths = DepthsOf(kind);
        depths.push_back(firstPixel[kind.typeKey]);
        for (const int depth : depths) {
            for (const bool exact : {true, false}) {
                if (exact && depth > kind.deepestExact) {
                    continue;
                }
                for (const bool onImage : {true, false}) {
                    const std::string name =
                        std::string("draw/") + kind.typeKey + "/" + std::to_string(depth) +
                        (exact ? "/exact" : "/bounded") + (onImage ? "/image" : "/geometry");
                    if (reporter.keys.count(name) != 0) {
                        continue;
                    }
                    reporter.keys[name] = {kind.typeKey, depth, exact, onImage};
                    const FractalInputs inputs = FillingInputs(kind, depth, exact);
                    benchmark::RegisterBenchmark(name.c_str(),
                                                 [inputs, onImage](benchmark::State& state) {
                                                     if (onImage) {
                                                         DrawOnImage(state, inputs);
                                                     } else {
                                                         DrawOnNothing(state, inputs);
                                                     }
                                                 })
                        ->Unit(benchmark::kMillisecond)
                        ->MinTime(0.2);
                }
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    PrintTable(reporter, true);
    PrintTable(reporter, false);
    std::printf("\nBounded drawing at depth 40 against the depth where figures reach a pixel\n");
    std::printf("%-8s %12s %12s %12s %8s\n", "kind", "pixel depth", "there ms", "depth 40 ms",
                "ratio");
    for (const FillingLine& kind : kFillingLines) {
        const int depth = firstPixel[kind.typeKey];
        const double there = reporter.milliseconds[{kind.typeKey, depth, false, true}];
        const double deep = reporter.milliseconds[{kind.typeKey, 40, false, true}];
        std::printf("%-8s %12d %12.3f %12.3f %8.2f\n", kind.typeKey, depth, there, deep,
                    there > 0 ? deep / there : 0.0);
    }
    return 0;
}
