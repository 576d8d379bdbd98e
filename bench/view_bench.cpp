// Times what a key press costs in a 1280 x 800 fractal window: the key handler redraws the
// window at once. Every kind with its default model, at a deep depth, on the line the selector
// pane offers and on a line that fills the window.
#include "filling_lines.h"
#include "fractal_window.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

struct Window {
    std::unique_ptr<CChildFrame> frame = std::make_unique<CChildFrame>();
    CTorvelinView* view = new CTorvelinView;

    Window(const char* typeKey, int startX, int startY, int endX, int endY) {
        frame->setWidget(view);
        FractalWindowRequest request;
        request.line = {startX, startY, endX, endY};
        request.kindSource = [key = std::string(typeKey)] { return key; };
        frame->Open(request);
        frame->show();
        view->setFixedSize(kBenchWidth, kBenchHeight);
        frame->adjustSize();
        (void)QTest::qWaitForWindowExposed(frame.get());
        view->depth = 40;
        view->repaint();
    }
};

void KeyPress(benchmark::State& state, const char* typeKey, int startX, int startY, int endX,
              int endY) {
    Window window(typeKey, startX, startY, endX, endY);
    bool deeper = true;
    for (auto _ : state) {
        QTest::keyClick(window.view, deeper ? '+' : '-');
        deeper = !deeper;
    }
}

class MedianReporter : public benchmark::ConsoleReporter {
public:
    // A reporter given to the library ignores --benchmark_color: it is told here.
    MedianReporter() : ConsoleReporter(OO_Tabular) {}

    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] =
                    run.GetAdjustedRealTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::vector<std::pair<std::string, std::string>> rows;
    for (const FillingLine& kind : kFillingLines) {
        const std::string pane = std::string("key/") + kind.typeKey + "/pane line";
        const std::string fill = std::string("key/") + kind.typeKey + "/filling line";
        benchmark::RegisterBenchmark(
            pane.c_str(),
            [&kind](benchmark::State& state) { KeyPress(state, kind.typeKey, 0, 0, 500, 0); })
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true)
            ->MinTime(0.1);
        benchmark::RegisterBenchmark(fill.c_str(),
                                     [&kind](benchmark::State& state) {
                                         KeyPress(state, kind.typeKey, kind.line.startX,
                                                  kind.line.startY, kind.line.endX, kind.line.endY);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true)
            ->MinTime(0.1);
        rows.emplace_back(pane, fill);
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    constexpr double kFrameMs = 1000.0 / 60.0;
    std::printf(
        "\nA key press at depth 40-41 in a 1280x800 window (median ms; one frame is %.1f)\n",
        kFrameMs);
    std::printf("%-8s %16s %16s\n", "kind", "pane line 0..500", "filling line");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double pane = reporter.medians[rows[i].first];
        const double fill = reporter.medians[rows[i].second];
        std::printf("%-8s %13.3f %s %13.3f %s\n", kFillingLines[i].typeKey, pane,
                    pane <= kFrameMs ? "ok" : "!!", fill, fill <= kFrameMs ? "ok" : "!!");
    }
    return 0;
}
