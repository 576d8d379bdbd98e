// A console reporter of Google Benchmark that also keeps each benchmark's median, in
// milliseconds, for the summary tables the benchmark programs print after their runs.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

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

// One 60 Hz frame, in milliseconds.
constexpr double kFrameMs = 1000.0 / 60.0;

// Registers a benchmark that times each iteration itself (State::SetIterationTime), in
// milliseconds, reported as the median of five repetitions of `iterations` each.
template <typename Fn> void RegisterTimedByHand(const std::string& name, int iterations, Fn&& fn) {
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Fn>(fn))
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// Runs the registered benchmarks, printing them as usual, and answers each one's median in
// milliseconds by its name.
inline std::map<std::string, double> RunForMedians() {
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.medians;
}
