// The console report of the renderer's benchmarks, which keeps each run's
// rate and time and prints a summary at the end: Mpixel/s and the ratio ours
// / pixman for each pair of cases ("<case>_ours", "<case>_pixman"), the
// times of the whole frames and the vector level (the medians when run with
// --benchmark_repetitions).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override;
    void printSummary() const;

private:
    static double timeUnitScale(benchmark::TimeUnit unit);

    struct Result {
        double mpixels = 0;
        double seconds = 0;
    };
    std::map<std::string, Result> results_;
};
