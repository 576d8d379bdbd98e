// Times the drawing of every kind with its default model on a 1280 x 800 canvas, exact and
// bounded, across depths, onto a QImage and onto a device context that draws nothing, then prints
// a table of the results.
#include "counting_dc.h"
#include "draw_fractal.h"
#include "filling_lines.h"
#include "fractal_picture.h"
#include "qt_dc.h"
#include "stepped_line.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// As a window draws after a key press: its picture and image kept, the figure drawn anew.
void DrawOnImage(benchmark::State& state, const FractalInputs& inputs) {
    QImage image;
    FractalPicture picture;
    for (auto _ : state) {
        picture.Forget();
        picture.Draw(inputs, image);
    }
}

void DrawOnNothing(benchmark::State& state, const FractalInputs& inputs) {
    for (auto _ : state) {
        CountingDC dc(kBenchWidth, kBenchHeight);
        DrawFractal(dc, inputs);
        benchmark::DoNotOptimize(dc.Counts().Total());
    }
}

// ---- The program against a floor -----------------------------------------------------------

// The figures a drawing issues, in device pixels.
class CapturingDC : public CDC {
public:
    std::vector<std::vector<CPoint>> polygons;
    std::vector<std::pair<CPoint, CPoint>> lines;
    std::vector<CPoint> pixels;

    CapturingDC() { SetClipBox({0, 0, kBenchWidth, kBenchHeight}); }

protected:
    void DrawLine(CPoint from, CPoint to, const PenAttributes&) override {
        lines.emplace_back(from, to);
    }
    void DrawPolygon(const CPoint* points, int count, const PenAttributes&,
                     const BrushAttributes&) override {
        polygons.emplace_back(points, points + count);
    }
    void DrawRectangle(Box, const PenAttributes&, const BrushAttributes&) override {}
    void DrawEllipse(Box, const PenAttributes&, const BrushAttributes&) override {}
    void DrawText(int, int, const std::string&) override {}
    void DrawPixel(int x, int y, COLORREF) override { pixels.push_back({x, y}); }
};

// The same figures drawn as plainly as possible: each polygon filled row by row between the
// leftmost and rightmost crossing of its edges, each line stepped pixel by pixel, each pixel set;
// one thread, no geometry. What the machine allows for these pixels.
void FloorFill(const CapturingDC& figures, std::vector<std::uint32_t>& canvas) {
    const auto put = [&](long long x, long long y) {
        if (x >= 0 && y >= 0 && x < kBenchWidth && y < kBenchHeight) {
            canvas[static_cast<std::size_t>(y * kBenchWidth + x)] = 0xff000000u;
        }
    };
    for (const auto& polygon : figures.polygons) {
        long long top = polygon[0].y, bottom = polygon[0].y;
        for (const CPoint& p : polygon) {
            top = std::min<long long>(top, p.y);
            bottom = std::max<long long>(bottom, p.y);
        }
        for (long long y = std::max(top, 0LL); y <= std::min<long long>(bottom, kBenchHeight - 1);
             ++y) {
            double left = 1e18, right = -1e18;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const CPoint a = polygon[i];
                const CPoint b = polygon[(i + 1) % polygon.size()];
                if ((y < a.y && y < b.y) || (y > a.y && y > b.y)) {
                    continue;
                }
                const double x =
                    a.y == b.y ? a.x : a.x + (y - a.y) * double(b.x - a.x) / double(b.y - a.y);
                left = std::min({left, x, a.y == b.y ? double(b.x) : x});
                right = std::max({right, x, a.y == b.y ? double(b.x) : x});
            }
            for (long long x = std::max(0LL, (long long)left);
                 x <= std::min<long long>((long long)right, kBenchWidth - 1); ++x) {
                put(x, y);
            }
        }
    }
    for (const auto& [from, to] : figures.lines) {
        StepLine(from, to, put);
    }
    for (const CPoint& p : figures.pixels) {
        put(p.x, p.y);
    }
}

struct FloorCase {
    const char* typeKey;
    int depth;
};

// The cases the program is held against its floor: the drawings that cost the most pixels.
constexpr FloorCase kFloorCases[] = {
    {"Fract5", 6}, {"Fract2", 10}, {"Fract5", 7}, {"Fract7", 11}, {"Fract12", 16}};

const FillingLine& FillingLineOf(const char* typeKey) {
    for (const FillingLine& kind : kFillingLines) {
        if (std::string(kind.typeKey) == typeKey) {
            return kind;
        }
    }
    return kFillingLines[0];
}

void FloorCaseBench(benchmark::State& state, const FractalInputs& inputs) {
    CapturingDC figures;
    DrawFractal(figures, inputs);
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(kBenchWidth) * kBenchHeight);
    for (auto _ : state) {
        std::fill(canvas.begin(), canvas.end(), 0xffffffffu);
        FloorFill(figures, canvas);
        benchmark::DoNotOptimize(canvas.data());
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
    std::map<std::string, double> cases;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto found = keys.find(run.run_name.function_name);
            if (run.run_name.function_name.rfind("case/", 0) == 0 && run.iterations > 0) {
                cases[run.run_name.function_name] =
                    run.GetAdjustedRealTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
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
    std::printf("\n%s\n", onImage ? "A window's picture, 1280x800: ImageDC, in tiles on every core"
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
    for (const FloorCase& c : kFloorCases) {
        const FractalInputs inputs = FillingInputs(FillingLineOf(c.typeKey), c.depth, false);
        const std::string name = std::string("case/") + c.typeKey + "/" + std::to_string(c.depth);
        benchmark::RegisterBenchmark(
            (name + "/program").c_str(),
            [inputs](benchmark::State& state) { DrawOnImage(state, inputs); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3);
        benchmark::RegisterBenchmark(
            (name + "/floor").c_str(),
            [inputs](benchmark::State& state) { FloorCaseBench(state, inputs); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3);
        // The least a window's picture of the kind on that line costs: depth 0, one figure.
        FractalInputs least = inputs;
        least.depth = 0;
        benchmark::RegisterBenchmark(
            (name + "/least").c_str(),
            [least](benchmark::State& state) { DrawOnImage(state, least); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nThe program against a floor: the same figures span-filled by a plain loop "
                "(1280x800, filling lines)\n");
    std::printf("(depth 0 ms: the same window's picture at depth 0, the least any depth costs)\n");
    std::printf("%-8s %5s %12s %12s %8s %12s\n", "kind", "depth", "program ms", "floor ms", "ratio",
                "depth 0 ms");
    for (const FloorCase& c : kFloorCases) {
        const std::string name = std::string("case/") + c.typeKey + "/" + std::to_string(c.depth);
        const double program = reporter.cases[name + "/program"];
        const double floor = reporter.cases[name + "/floor"];
        std::printf("%-8s %5d %12.3f %12.3f %8.1f %12.3f\n", c.typeKey, c.depth, program, floor,
                    floor > 0 ? program / floor : 0.0, reporter.cases[name + "/least"]);
    }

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
