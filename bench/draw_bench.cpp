// Times the drawing of every kind with its default model on a 1280 x 800 canvas, exact and
// bounded, across depths, onto a QImage and onto a device context that draws nothing, then prints
// a table of the results.
#include "filling_lines.h"
#include "fractals/draw_fractal.h"
#include "platform/counting_dc.h"
#include "platform/qt_dc.h"
#include "render/fractal_picture.h"
#include "stepped_line.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
    // Both stand outside the loop, so their memory is reused from one round to the next; Forget()
    // is what makes each round draw the figure again instead of keeping the previous one.
    QImage image;
    FractalPicture picture;
    for (auto _ : state) {
        picture.Forget();
        picture.Draw(inputs, image);
    }
}

void DrawOnNothing(benchmark::State& state, const FractalInputs& inputs) {
    for (auto _ : state) {
        // A fresh context each round starts its counts anew, and handing the total to
        // DoNotOptimize keeps the compiler from dropping the drawing as unused.
        CountingDC dc(kBenchWidth, kBenchHeight);
        DrawFractal(dc, inputs);
        benchmark::DoNotOptimize(dc.Counts().Total());
    }
}

// ---- The program against a floor -----------------------------------------------------------

// The figures a drawing issues, in device pixels.
class CapturingDC : public CDC {
public:
    // Filled once by FloorCaseBench and replayed by FloorFill in every timing. Only polygons,
    // lines and pixels are kept: rectangles, ellipses and text are dropped, and so add nothing to
    // the floor's time.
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
        // The points are copied, since the figures are replayed long after the drawing call has
        // returned.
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
    // Drops whatever lies off the canvas, so callers may pass any point. The canvas is stored row
    // by row: (3, 2) lands at 2 * 1280 + 3 = 2563.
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
        // Only rows on the canvas are visited, so a polygon reaching far above or below it costs
        // no extra time.
        for (long long y = std::max(top, 0LL); y <= std::min<long long>(bottom, kBenchHeight - 1);
             ++y) {
            // The bounds start inverted, so the first crossing found sets both.
            double left = 1e18, right = -1e18;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const CPoint a = polygon[i];
                // The remainder joins the last point to the first and closes the outline.
                const CPoint b = polygon[(i + 1) % polygon.size()];
                // An edge counts when the row touches either of its ends, so the top and bottom
                // rows of a polygon find their crossings too.
                if ((y < a.y && y < b.y) || (y > a.y && y > b.y)) {
                    continue;
                }
                // A level edge would divide by zero, so it gives its two ends instead; b.x joins
                // in the two lines below. Otherwise the crossing is interpolated: from (10, 0) to
                // (20, 5), row 2 crosses at 10 + 2 * 10 / 5 = 14.
                const double x =
                    a.y == b.y ? a.x : a.x + (y - a.y) * double(b.x - a.x) / double(b.y - a.y);
                left = std::min({left, x, a.y == b.y ? double(b.x) : x});
                right = std::max({right, x, a.y == b.y ? double(b.x) : x});
            }
            // The casts cut off fractions: crossings at 14.6 and 17.9 fill columns 14 to 17. Both
            // ends are held to the canvas, so that a very wide polygon does not step through
            // columns nobody sees.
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

// A case is one kind at one depth. Its key has to be spelt as in kFillingLines, because
// FillingLineOf looks it up there.
struct FloorCase {
    const char* typeKey;
    int depth;
};

// The cases the program is held against its floor: the drawings that cost the most pixels.
constexpr FloorCase kFloorCases[] = {
    {"Fract5", 6}, {"Fract2", 10}, {"Fract5", 7}, {"Fract7", 11}, {"Fract12", 16}};

// An unknown key yields the first line, so the caller gets a valid reference either way. The table
// must not be empty.
const FillingLine& FillingLineOf(const char* typeKey) {
    for (const FillingLine& kind : kFillingLines) {
        if (std::string(kind.typeKey) == typeKey) {
            return kind;
        }
    }
    return kFillingLines[0];
}

// What one case's figures cost, each way, in milliseconds.
struct CaseTimes {
    // ReportRuns fills this struct by position, so a field added or moved here must be added or
    // moved in its list as well.
    double program = 0.0;  // a window's drawing after a key press
    double renderer = 0.0; // the renderer's: the finished picture straight onto one image
    double floor = 0.0;    // the same figures span-filled by a plain loop
    double least = 0.0;    // the window's picture at depth 0
    double byLevel = 0.0;  // the window's drawing coloured by level, and along the path
    double byPath = 0.0;
    double smooth = 0.0; // the window's drawing in black with smooth edges
};

// Takes a copy because it sorts. An odd count gives the middle value, an even one the mean of the
// middle two: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 2.5. Unlike a mean, it is hardly moved by a
// single slow run. No values give 0.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

// Times the program, the renderer, the floor and depth 0 by turns, a few of each an iteration,
// so that all four are measured in the same states of this shared machine, and reports the
// median of each as a counter.
void FloorCaseBench(benchmark::State& state, const FractalInputs& inputs) {
    // Captured once, before any timing, so the floor pays for setting pixels alone and not for
    // working out the figures.
    CapturingDC figures;
    DrawFractal(figures, inputs);
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(kBenchWidth) * kBenchHeight);
    QImage windowImage;
    FractalPicture picture;
    QImage rendererImage;
    // Prepared ahead of the loop as well, which leaves this step out of the renderer's times.
    const FractalInputs finished = FinishedInputs(inputs);
    FractalInputs least = inputs;
    least.scene.depth = 0;
    QImage leastImage;
    FractalPicture leastPicture;
    FractalInputs levelInputs = inputs;
    levelInputs.scene.colours.mode = ColourMode::ByLevel;
    FractalInputs pathInputs = inputs;
    pathInputs.scene.colours.mode = ColourMode::ByPath;
    FractalInputs smoothInputs = inputs;
    smoothInputs.scene.colours.smooth = true;
    // The level, path and smooth drawings share this picture and image. The uncounted first run of
    // each turn absorbs the change from one to the next.
    QImage colourImage;
    FractalPicture colourPicture;
    std::vector<double> program, renderer, floor, depthZero, byLevel, byPath, smooth;
    // Each drawn a few times running, the first of them not counted, so that each is timed
    // with its own memory at hand, as a run of one alone would time it.
    const auto timed = [](std::vector<double>& times, const auto& draw) {
        constexpr int kRunning = 4;
        // Five runs, k from 0 to 4, of which the last four are counted.
        for (int k = 0; k <= kRunning; ++k) {
            const auto start = std::chrono::steady_clock::now();
            draw();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            if (k > 0) {
                times.push_back(ms);
            }
        }
    };
    // One iteration makes 7 turns of 5 runs, 35 drawings in all. The library's own time for it
    // covers them together, so the tables at the end use the medians below instead.
    for (auto _ : state) {
        timed(program, [&] {
            picture.Forget();
            picture.Draw(inputs, windowImage);
        });
        timed(renderer, [&] { FractalPicture::DrawOnce(finished, rendererImage); });
        timed(floor, [&] {
            // Wiping the canvas to white belongs to the floor's time, since it happens inside the
            // timed call.
            std::fill(canvas.begin(), canvas.end(), 0xffffffffu);
            FloorFill(figures, canvas);
            benchmark::DoNotOptimize(canvas.data());
        });
        timed(depthZero, [&] {
            leastPicture.Forget();
            leastPicture.Draw(least, leastImage);
        });
        timed(byLevel, [&] {
            colourPicture.Forget();
            colourPicture.Draw(levelInputs, colourImage);
        });
        timed(byPath, [&] {
            colourPicture.Forget();
            colourPicture.Draw(pathInputs, colourImage);
        });
        timed(smooth, [&] {
            colourPicture.Forget();
            colourPicture.Draw(smoothInputs, colourImage);
        });
    }
    // ReportRuns looks the counters up by these very names; a name changed on one side only would
    // read as 0 there.
    state.counters["program"] = Median(program);
    state.counters["renderer"] = Median(renderer);
    state.counters["floor"] = Median(floor);
    state.counters["least"] = Median(depthZero);
    state.counters["level"] = Median(byLevel);
    state.counters["path"] = Median(byPath);
    state.counters["smooth"] = Median(smooth);
}

// kind, depth, exact, onto an image -> milliseconds per drawing
using Key = std::tuple<std::string, int, bool, bool>;

// Still prints the library's usual rows, and gathers the results for the tables on the way. The
// caller fills keys as it registers each benchmark, the library calls ReportRuns as runs finish,
// and the other two maps are read once all have run.
class TableReporter : public benchmark::ConsoleReporter {
public:
    // A reporter given to the library ignores --benchmark_color: it is told here.
    TableReporter() : ConsoleReporter(OO_Tabular) {}

    std::map<Key, double> milliseconds;
    // From a benchmark's registered name to what it measures, so that no name has to be taken
    // apart again.
    std::map<std::string, Key> keys;
    std::map<std::string, CaseTimes> cases;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // The function name is the name as registered; the full run name would carry additions
            // such as the minimum time and would not be found in keys.
            const auto found = keys.find(run.run_name.function_name);
            // Searching backwards from position 0 can only match at the start, so this tests for
            // the prefix. A run without iterations has nothing to report and is passed over.
            if (run.run_name.function_name.rfind("case/", 0) == 0 && run.iterations > 0) {
                const auto counter = [&](const char* key) {
                    const auto found = run.counters.find(key);
                    return found != run.counters.end() ? found->second.value : 0.0;
                };
                cases[run.run_name.function_name] = {counter("program"), counter("renderer"),
                                                     counter("floor"),   counter("least"),
                                                     counter("level"),   counter("path"),
                                                     counter("smooth")};
            }
            if (found != keys.end() && run.iterations > 0) {
                // The adjusted time is per iteration, in the run's own unit, and the multipliers
                // say how many units make a second: 2,500,000 ns * 1e3 / 1e9 = 2.5 ms. The
                // benchmarks here are registered in milliseconds, which makes the factor 1.
                milliseconds[found->second] =
                    run.GetAdjustedRealTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Up to seven depths ending at the deepest exact one, then deeper ones that are drawn bounded
// only: a limit of 9 gives 3 to 9, then 13, 24, 32 and 40. The limit must not be negative, or
// back() would be called on an empty list. Keep 40 in the list, because the last table reads that
// depth.
std::vector<int> DepthsOf(const FillingLine& kind) {
    std::vector<int> depths;
    for (int depth = std::max(0, kind.deepestExact - 6); depth <= kind.deepestExact; ++depth) {
        depths.push_back(depth);
    }
    for (const int deep : {kind.deepestExact + 4, 24, 32, 40}) {
        // Keeps the list rising and free of repeats: after a limit of 22 comes 26, and 24 is left
        // out.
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
            // A benchmark that did not run, for instance because a filter on the command line
            // excluded it, has no entry, and its row is left out.
            if (bounded == reporter.milliseconds.end()) {
                continue;
            }
            // Beyond the kind's exact limit there is only a bounded time; dashes fill the other
            // columns.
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
    // Only the totals of issued figures are compared, not the figures themselves. The search makes
    // up to 41 drawings for a kind, all before the first benchmark runs.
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

// Registers every benchmark first, runs them in one go, and then prints the tables from what the
// reporter gathered.
int main(int argc, char** argv) {
    // Must be set before the application object is built, since Qt picks its platform plugin
    // there. With "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    TableReporter reporter;
    std::map<std::string, int> firstPixel;
    for (const FillingLine& kind : kFillingLines) {
        firstPixel[kind.typeKey] = FirstPixelDepth(kind);
        std::vector<int> depths = DepthsOf(kind);
        // The last table needs a time at this depth, which DepthsOf may or may not contain; the
        // check on the name below skips it when it is there already.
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
                    // Noted before the run, because ReportRuns drops the time of a drawing whose
                    // name it cannot find here.
                    reporter.keys[name] = {kind.typeKey, depth, exact, onImage};
                    const FractalInputs inputs = FillingInputs(kind, depth, exact);
                    // The lambda holds its own copies: it is called from RunSpecifiedBenchmarks,
                    // when this loop's variables are long gone.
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
            name.c_str(), [inputs](benchmark::State& state) { FloorCaseBench(state, inputs); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    // All timing happens in this call. What follows only reads the reporter.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nThe program against a floor: the same figures span-filled by a plain loop "
                "(1280x800, filling lines)\n");
    std::printf(
        "(program: a window after a key press; renderer: torvelin-render --stats, warm;\n"
        " depth 0 ms: the window's picture at depth 0, the least any depth costs;\n"
        " the four drawn by turns, a few of each at a time, and the median of each shown)\n");
    std::printf("%-8s %5s %11s %11s %9s %10s %10s %11s\n", "kind", "depth", "program ms",
                "renderer ms", "floor ms", "prog/floor", "rend/floor", "depth 0 ms");
    for (const FloorCase& c : kFloorCases) {
        const std::string name = std::string("case/") + c.typeKey + "/" + std::to_string(c.depth);
        // Indexing creates an entry of zeros for a case that did not run; its row then shows
        // zeros, and the ratios guard against dividing by them.
        const CaseTimes& times = reporter.cases[name];
        const auto ratio = [&](double ms) { return times.floor > 0 ? ms / times.floor : 0.0; };
        std::printf("%-8s %5d %11.3f %11.3f %9.3f %10.1f %10.1f %11.3f\n", c.typeKey, c.depth,
                    times.program, times.renderer, times.floor, ratio(times.program),
                    ratio(times.renderer), times.least);
    }

    std::printf("\nThe same cases in colour and with smooth edges, drawn by turns with the black "
                "ones (a window\nafter a key press; the bars: at most 1.5 times black in colour, "
                "3 times with smooth edges)\n");
    std::printf("%-8s %5s %10s %10s %10s %10s %12s %11s %13s\n", "kind", "depth", "black ms",
                "level ms", "path ms", "smooth ms", "level/black", "path/black", "smooth/black");
    for (const FloorCase& c : kFloorCases) {
        const std::string name = std::string("case/") + c.typeKey + "/" + std::to_string(c.depth);
        const CaseTimes& times = reporter.cases[name];
        // The base here is the black drawing by the same window path, not the floor, so the ratio
        // shows what colour or smoothing adds: 6 ms against 4 ms prints as 1.50.
        const auto ratio = [&](double ms) { return times.program > 0 ? ms / times.program : 0.0; };
        std::printf("%-8s %5d %10.3f %10.3f %10.3f %10.3f %12.2f %11.2f %13.2f\n", c.typeKey,
                    c.depth, times.program, times.byLevel, times.byPath, times.smooth,
                    ratio(times.byLevel), ratio(times.byPath), ratio(times.smooth));
    }

    PrintTable(reporter, true);
    PrintTable(reporter, false);
    std::printf("\nBounded drawing at depth 40 against the depth where figures reach a pixel\n");
    std::printf("%-8s %12s %12s %12s %8s\n", "kind", "pixel depth", "there ms", "depth 40 ms",
                "ratio");
    for (const FillingLine& kind : kFillingLines) {
        const int depth = firstPixel[kind.typeKey];
        // Both are bounded drawings onto an image. A time that was not measured reads as 0, and
        // the ratio is then 0 instead of a division by zero.
        const double there = reporter.milliseconds[{kind.typeKey, depth, false, true}];
        const double deep = reporter.milliseconds[{kind.typeKey, 40, false, true}];
        std::printf("%-8s %12d %12.3f %12.3f %8.2f\n", kind.typeKey, depth, there, deep,
                    there > 0 ? deep / there : 0.0);
    }
    return 0;
}
