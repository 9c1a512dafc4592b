/*
 * Collects each benchmark's rate and time by name while Google Benchmark reports runs, then prints
 * a comparison at the end. ReportRuns fills results_ and forwards the runs to the console output.
 * printSummary reads results_ afterwards, pairing "<case>_ours" with "<case>_pixman".
 */
#include "bench/SummaryReporter.h"

#include "dxdriver/SimdLevel.h"

#include <cstdio>

void SummaryReporter::ReportRuns(const std::vector<Run>& reports)
{
    for (const Run& r : reports) {
        if (r.error_occurred)
            continue;
        // With repetitions, the median stands for the benchmark; otherwise the one run.
        std::string name = r.benchmark_name();
        if (r.run_type == Run::RT_Aggregate) {
            if (r.aggregate_name != "median")
                continue;
            // Strips the suffix, so "Scaled050_ours_median" is stored as "Scaled050_ours".
            name = name.substr(0, name.size() - std::string("_median").size());
        } else if (r.repetitions > 1) {
            continue;
        }
        // A later report of the same name overwrites the earlier one.
        Result& out = results_[name];
        const auto it = r.counters.find("items_per_second");
        // items_per_second comes from SetItemsProcessed; a case without it shows 0 Mpix/s.
        out.mpixels = it != r.counters.end() ? it->second.value / 1e6 : 0.0;
        // The real time is in the run's unit, so 2.5 with kMillisecond gives 2.5 / 1e3 = 0.0025 s.
        out.seconds = r.GetAdjustedRealTime() / timeUnitScale(r.time_unit);
    }
    ConsoleReporter::ReportRuns(reports);
}

void SummaryReporter::printSummary() const
{
    std::printf("\n%-22s %14s %14s %8s\n", "case", "ours Mpix/s", "pixman Mpix/s", "ratio");
    for (const auto& [name, ours] : results_) {
        const auto pos = name.find("_ours");
        if (pos == std::string::npos)
            continue;
        const std::string base = name.substr(0, pos);
        const auto ref = results_.find(base + "_pixman");
        // Cases without a pixman partner, such as "AlphaBlend256Sse2_ours", print dashes.
        if (ref == results_.end()) {
            std::printf("%-22s %14.1f %14s %8s\n", base.c_str(), ours.mpixels, "-", "-");
            continue;
        }
        // A zero pixman rate gives a ratio of 0 instead of dividing by zero.
        std::printf("%-22s %14.1f %14.1f %8.2f\n", base.c_str(), ours.mpixels, ref->second.mpixels,
                    ref->second.mpixels > 0 ? ours.mpixels / ref->second.mpixels : 0.0);
    }
    std::printf("\n");
    for (const char* frame : {"TypicalFrame", "BusyFrame"}) {
        const auto ours = results_.find(std::string(frame) + "_ours");
        const auto ref = results_.find(std::string(frame) + "_pixman");
        if (ours == results_.end())
            continue;
        std::printf("%s: ours %.3f ms", frame, ours->second.seconds * 1e3);
        if (ref != results_.end())
            std::printf(", pixman %.3f ms", ref->second.seconds * 1e3);
        std::printf("\n");
    }
    std::printf("vector level: %s\n", dxdriver::simdLevelName(dxdriver::simdLevel()));
}

double SummaryReporter::timeUnitScale(benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kSecond: return 1.0;
    case benchmark::kMillisecond: return 1e3;
    case benchmark::kMicrosecond: return 1e6;
    case benchmark::kNanosecond: return 1e9;
    }
    // An unlisted unit is treated as nanoseconds.
    return 1e9;
}
