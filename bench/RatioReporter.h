#pragma once
// Console reporter that also keeps each run's time, so a benchmark's main can print the ratios
// of two runs at the end.
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace BenchSupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                _times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    // Time of run `a` over time of run `b`, when both ran.
    std::optional<double> Ratio(const std::string& a, const std::string& b) const {
        auto x = _times.find(a);
        auto y = _times.find(b);
        if (x == _times.end() || y == _times.end() || y->second <= 0) return std::nullopt;
        return x->second / y->second;
    }

    // The time of run `a` (in the run's own unit), when it ran.
    std::optional<double> Time(const std::string& a) const {
        auto x = _times.find(a);
        if (x == _times.end()) return std::nullopt;
        return x->second;
    }

private:
    std::map<std::string, double> _times;
};

// Runs the benchmarks of this program with the ratio reporter, then lets `printRatios` print the
// ratios it wants. Log lines of the engine are kept off the console.
inline int RunWithRatios(int argc, char** argv, const std::function<void(const RatioReporter&)>& printRatios) {
    Eng::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
